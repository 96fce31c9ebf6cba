// ShakyGridScene: thick smoothed black lines over a weighted 80 x 80 lattice, seen upside down
// from a camera re-drawn every frame, with 550 additive glow discs floating above.
#include "scenes/shaky_grid_scene.h"

#include "state/app_state.h"
#include "platform/crand.h"
#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/ramp.h"
#include "scenes/scene_constants.h"
#include "scenes/scene_random.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <cmath>

namespace vesk::ShakyGridScene {
namespace {

constexpr float kLatticeScale = 0.3f;
constexpr float kDiscRadius = 40.0f;     // in lattice steps; weights are 0 beyond it
constexpr float kDiscSpread = 25.0f;     // radius of the glow discs' disc
constexpr float kGlowHalfSize = 0.05f;
constexpr float kLineWidth = 4.0f;

Grid sceneGrid;

const Vec3& pointAt(int row, int column) { return sceneGrid.points[row * kGridSide + column]; }
float weightAt(int row, int column) { return sceneGrid.weights[row * kGridSide + column]; }

void emitLatticeVertex(int row, int column, float fade) {
    glColor4f(0.0f, 0.0f, 0.0f, fade * weightAt(row, column));
    glVertex3fv(pointAt(row, column).data());
}

}  // namespace

const Grid& grid() { return sceneGrid; }

float latticeWeight(float distance) {
    if (distance > kDiscRadius) return 0.0f;
    // At distance exactly 40 the first factor is 0, but the draw is still taken, which moves every
    // later point's draws (ShakyGridWeightTest and ShakyGridLatticeTest pin it).
    const float rim = 1.0f - distance / kDiscRadius;
    return rim * rim * (0.7f * randomFloat() + 0.5f);
}

void buildLattice(Grid& g) {
    for (int r = 0; r < kGridSide; ++r)
        for (int c = 0; c < kGridSide; ++c) {
            const Vec3 u{static_cast<float>(c - 40), 0.05f * randomFloat(), static_cast<float>(r - 40)};
            const int index = r * kGridSide + c;
            g.points[index] = u * kLatticeScale;
            g.weights[index] = latticeWeight(u.length());
        }
}

void buildDiscPoints(Grid& g) {
    for (Vec3& point : g.discPoints) {
        const float a = kSceneTwoPi * randomFloat();
        const float rho = kDiscSpread * randomFloat();
        point = {rho * std::sin(a), 0.75f + 0.25f * randomFloat(), rho * std::cos(a)};
    }
}

void prepare() {
    buildLattice(sceneGrid);
    csrand(16019);
    setRandomSeed(23);
    buildDiscPoints(sceneGrid);
}

Camera shakeCamera(float progress) {
    const int r1 = crand() % 100 - 50;
    const int r2 = crand() % 100 - 50;
    const int r3 = crand() % 100 - 50;
    Camera camera;
    camera.eye = {0.05f * static_cast<float>(r3), 0.05f * static_cast<float>(r2), 0.05f * static_cast<float>(r1)};
    camera.target = {0.0f, 0.0f, -3.0f * progress * progress};
    checkFinite("camera eye", camera.eye);
    checkFinite("camera target", camera.target);
    return camera;
}

void draw(float progress) {
    const float fade = sineBump(progress, 0.0f, 1.0f, 6.0f);

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();

    // Up is -y: the lattice is seen upside down.
    const Camera camera = shakeCamera(progress);
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y, camera.target.z,
              0.0, -1.0, 0.0);

    // One strip through the whole lattice: from every point to its right-hand neighbour and back,
    // down to the next row, then diagonally on. The wrap-around segments from the last column or
    // row run through the rim, where the weights are 0.
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(kLineWidth);
    glBegin(GL_LINE_STRIP);
    for (int i = 1; i <= kGridSide; ++i)
        for (int j = 1; j <= kGridSide; ++j) {
            const int row = i - 1, nextRow = i % kGridSide;
            const int column = j - 1, nextColumn = j % kGridSide;
            emitLatticeVertex(row, column, fade);
            emitLatticeVertex(row, nextColumn, fade);
            emitLatticeVertex(row, column, fade);
            emitLatticeVertex(nextRow, column, fade);
        }
    glEnd();
    glDisable(GL_LINE_SMOOTH);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    Vec3 right, up, back;
    cameraAxes(right, up, back);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, appState.bandedDiscTexture->glName);
    glColor3f(0.18f, 0.32f, 0.298f);
    for (const Vec3& point : sceneGrid.discPoints) drawBillboard(point, right, up, kGlowHalfSize);

    glDisable(GL_DEPTH_TEST);
}

const SceneEntry entry{"shaky-grid", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::ShakyGridScene
