// PathSpritesScene: 113 rings of eight ring billboards stand along a flight path through linear
// fog; the camera flies the same path, the rings spiral and turn with the song's row.
#include "scenes/path_sprites_scene.h"

#include "state/app_state.h"
#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/ramp.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <cmath>

namespace vesk::PathSpritesScene {
namespace {

constexpr float kRingStep = 0.008f;     // path parameter between rings
constexpr float kRingsEnd = 0.9f;       // rings stand while v < 0.9
constexpr float kRingTwist = 0.15f;     // angle added once per ring
constexpr float kSpriteTurn = 0.785f;   // angle added per sprite; eight fall 0.0032 short of a turn
constexpr float kRingRadius = 3.0f;
constexpr float kLookAhead = 0.1f;
constexpr float kFogStart = 20.0f;
constexpr float kFogEnd = 35.0f;

Path path;
std::vector<RingSprite> sprites;  // reused every frame

}  // namespace

Path buildFlightPath() {
    Path flight;
    flight.addPoint({0, 0, 0});
    flight.addPoint({20, 20, 30});
    flight.addPoint({30, 46, 50});
    flight.addPoint({40, 70, 80});
    flight.addPoint({40, 80, 90});
    flight.addPoint({40, 90, 100});
    return flight;
}

const Path& flightPath() { return path; }

void prepare() { path = buildFlightPath(); }

Look frameLook(float progress) {
    Look look;
    look.fade = ramp(progress, 0.15f, 0.3f) * sineBump(progress, 0.0f, 1.0f, 4.0f);
    look.alpha = 0.8f * look.fade;
    const float glide = std::sin(1.4f * ramp(progress, 0.0f, 1.0f));
    look.cameraAlong = glide * glide * 0.9f;
    look.swell = std::sin(30.0f * progress);
    const float values[4] = {look.fade, look.alpha, look.cameraAlong, look.swell};
    checkFinite("sprite look", values, 4);
    return look;
}

void placeRingSprites(const Path& flight, const Look& look, int row, std::vector<RingSprite>& out) {
    out.clear();
    // The row turns every ring; the sum with the float angle is taken in double precision.
    const double rowTurn = static_cast<double>(static_cast<float>(row));
    float angle = 0.0f;  // runs on across every ring and sprite
    // v accumulates in single precision by repeated addition, which gives 113 rings, the last
    // at about 0.896 (PathSpritesRingsTest.RingsOfEightStandAlongThePath pins the count).
    for (float v = 0.0f; v < kRingsEnd; v += kRingStep) {
        angle += kRingTwist;
        const float halfSize = (1.0f - ramp(v, 0.85f, kRingsEnd) + 1.5f * look.swell) * look.fade * 0.5f;
        const Vec3 centre = flight.evaluate(v);
        for (int k = 0; k < kSpritesPerRing; ++k) {
            angle += kSpriteTurn;
            const double turned = static_cast<double>(angle) + rowTurn;
            const Vec3 offset{static_cast<float>(kRingRadius * std::sin(turned)),
                              static_cast<float>(kRingRadius * std::cos(turned)), 0.0f};
            out.push_back({centre + offset, halfSize, (k & 1) != 0});
        }
    }
    checkFiniteEach("sprite position", out, [](const RingSprite& s) { return s.position; });
    checkFiniteEach("sprite size", out, [](const RingSprite& s) { return Vec3{s.halfSize, 0.0f, 0.0f}; });
}

void draw(float progress, int row) {
    const Look look = frameLook(progress);

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    const Vec3 eye = path.evaluate(look.cameraAlong);
    const Vec3 target = path.evaluate(look.cameraAlong + kLookAhead);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0, 1.0, 0.0);

    const Vec3& fogRgb = appState.clearColor;
    const GLfloat fogColour[4] = {fogRgb.x, fogRgb.y, fogRgb.z, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogf(GL_FOG_START, kFogStart);
    glFogf(GL_FOG_END, kFogEnd);
    glEnable(GL_FOG);

    Vec3 right, up, back;
    cameraAxes(right, up, back);

    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, appState.ringTexture->glName);

    placeRingSprites(path, look, row, sprites);
    for (const RingSprite& sprite : sprites) {
        glColor4f(1.0f, 1.0f, sprite.yellow ? 0.55f : 1.0f, look.alpha);
        drawBillboard(sprite.position, right, up, sprite.halfSize);
    }

    // Texturing and blending stay on and the depth test off for whatever draws next.
    glDisable(GL_FOG);
}

const SceneEntry entry{"path-sprites", SceneArgs::ProgressRow, [](float p, int32_t row) { draw(p, row); }};

}  // namespace vesk::PathSpritesScene
