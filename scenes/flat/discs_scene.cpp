// DiscsScene: 20-vertex discs textured in screen space, with translucent grey 3-pixel outlines, on
// an 800 x 600 flat space. Placement and drift come from the seeds; each disc takes two crand draws
// a frame. Blending is switched off once before the first disc and on for every outline, so only
// the first disc is filled without blending.
#include "scenes/flat/discs_scene.h"

#include "platform/crand.h"
#include "platform/gl.h"
#include "render/render_targets.h"
#include "state/app_state.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <array>
#include <cmath>

namespace vesk::DiscsScene {
namespace {

constexpr float kCircleStep = 0.3306939f;
constexpr int32_t kFillVertices = 20;     // 19 steps: the last vertex repeats the first
constexpr int32_t kOutlineVertices = 21;  // one step more: the outline overlaps itself by a segment

}  // namespace

ShapeTexture chooseTexture(int32_t orderSeed3) {
    switch (orderSeed3 % 6) {
    case 0: return {false, 6 + crand() % 2};
    case 1: return {false, 4 + crand() % 2};
    case 2: return {false, 2 + crand() % 2};
    case 3: return {false, crand() % 2};
    default: return {true, 0};
    }
}

Disc layoutDisc(int32_t i, float p, const ShapeSeeds& seeds) {
    const float q = 3.25f * p;
    const ShapePlace place = placeShape(i, seeds);
    // Two draws a disc. orderSeed * i stays below 32767 * 39 = 1,277,913 and a sum of two seeds
    // below 65,535.
    const int32_t m = crand() % 6 + (seeds.order3 * i) % 30 + 10;
    crand();
    const bool odd = i % 2 != 0;
    // The integer factors (at most 44 * 94 = 4,136) are exact as floats; only the products with q round.
    const int32_t xSign = driftSign((odd ? seeds.order3 : seeds.order2) + seeds.order1);
    const int32_t ySign = driftSign((odd ? seeds.order1 : seeds.order3) + seeds.order2);
    Disc disc;
    disc.x = place.x + static_cast<float>(m * xSign * ((seeds.order3 * i) % 65 + 30)) * q;
    disc.y = place.y + static_cast<float>(m * ySign * ((seeds.order2 * i) % 65 + 30)) * q;
    disc.radius = (seeds.order3 * i) % 40 + 20;
    const float centre[2] = {disc.x, disc.y};
    checkFinite("disc centre", centre, 2);
    return disc;
}

Vec3 circlePoint(const Disc& disc, int32_t k) {
    const float angle = kCircleStep * static_cast<float>(k);
    return Vec3{disc.x, disc.y, 0.0f} + Vec3{std::sin(angle), std::cos(angle), 0.0f} * static_cast<float>(disc.radius);
}

float screenS(const Vec3& point) { return point.x * 0.00125f; }

float screenT(const Vec3& point) { return 1.0f - point.y * 0.0016666667f; }

void draw(float progress) {
    beginOrtho(800.0f, 600.0f);
    glDisable(GL_BLEND);
    const ShapeTexture choice = chooseTexture(appState.orderSeed3);
    glBindTexture(GL_TEXTURE_2D,
                  choice.sceneTarget ? appState.sceneTexture : appState.textureSets[1]->textures[choice.index].glName);
    const ShapeSeeds seeds = currentShapeSeeds();
    std::array<Vec3, kOutlineVertices> circle;
    for (int32_t i = 0; i < kShapeCount; ++i) {
        const Disc disc = layoutDisc(i, progress, seeds);
        for (int32_t k = 0; k < kOutlineVertices; ++k) circle[k] = circlePoint(disc, k);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_POLYGON);
        for (int32_t k = 0; k < kFillVertices; ++k) {
            glTexCoord2f(screenS(circle[k]), screenT(circle[k]));
            glVertex3fv(circle[k].data());
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        glLineWidth(3.0f);
        glBegin(GL_LINE_STRIP);
        for (const Vec3& point : circle) glVertex3fv(point.data());
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    endOrtho();
}

const SceneEntry entry{"discs", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::DiscsScene
