// CirclesScene: the frame's eye, turns and radii (GL-free), then six circle outlines in black.
#include "scenes/circles_scene.h"

#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "scenes/ramp.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk::CirclesScene {
namespace {

// The generator draws the preparation throws away, so the steps after it start further on.
constexpr int kDiscardedDraws = 150;

}  // namespace

float pulse(int k, float elapsedMs) { return std::sin(elapsedMs * static_cast<float>(k) * 0.00015f); }

float pulse(int k) { return pulse(k, appState.frameClock.elapsedMs()); }

CirclesFrame circlesFrame(float progress, int row, float elapsedMs) {
    CirclesFrame frame;
    const float n = static_cast<float>(row);
    // Odd rows bring the eye in to 30, even rows take it out to 40.
    const float distance = (row % 2 != 0) ? 30.0f : 40.0f;
    frame.eye = spherical(distance, -0.6f * n, 0.1f * n);
    frame.turnXDegrees = 30.0f * n - 60.0f;
    frame.turnYDegrees = 35.0f * n - 60.0f;
    frame.turnZDegrees = 35.0f * n - 60.0f;
    const float breath = (3.0f * ramp(progress, 0.0f, 1.0f) + 3.5f) * std::sin(34.0f * progress);
    for (int k = 0; k < kCircleCount; ++k) {
        frame.radii[k] = pulse(k, elapsedMs) + breath + 12.0f - 2.0f * static_cast<float>(k);
    }
    checkFinite("camera eye", frame.eye);
    const float turns[3] = {frame.turnXDegrees, frame.turnYDegrees, frame.turnZDegrees};
    checkFinite("circle turn", turns, 3);
    checkFinite("circle radius", frame.radii.data(), frame.radii.size());
    return frame;
}

void prepare() {
    for (int i = 0; i < kDiscardedDraws; ++i) randomFloat();
}

void draw(float progress, int row) {
    const CirclesFrame frame = circlesFrame(progress, row, appState.frameClock.elapsedMs());

    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    gluLookAt(frame.eye.x, frame.eye.y, frame.eye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    // No line width here: the circles take whatever width the earlier drawing left (in the lab,
    // the loading bar's 3; CirclesLabTest.BlackOutlinesThreePixelsWideOnWhite).
    glColor3f(0.0f, 0.0f, 0.0f);
    glRotatef(frame.turnXDegrees, 1.0f, 0.0f, 0.0f);
    glRotatef(frame.turnYDegrees, 0.0f, 1.0f, 0.0f);
    glRotatef(frame.turnZDegrees, 0.0f, 0.0f, 1.0f);

    const Vec3 centre{0.0f, 0.0f, 0.0f};
    for (float radius : frame.radii) drawCircle(centre, radius);
}

const SceneEntry entry{"circles", SceneArgs::ProgressRow, [](float p, int32_t row) { draw(p, row); }};

}  // namespace vesk::CirclesScene
