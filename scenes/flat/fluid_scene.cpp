// FluidScene: the frame's simulation step and the density picture.
#include "scenes/flat/fluid_scene.h"

#include "platform/gl.h"
#include "render/render_targets.h"
#include "state/app_state.h"

namespace vesk::FluidScene {
namespace {

FluidState fluid;  // the one simulation of the run; it only moves while the scene is drawn

// One GL_QUADS batch of (N + 1)^2 quads over the unit square, quad (i, j) from ((i - 0.5) h,
// (j - 0.5) h) with h = 1/N, its corners grey at the densities of cells (i, j), (i + 1, j),
// (i + 1, j + 1) and (i, j + 1). Densities above 1 are left for GL to clamp.
void drawDensity(const FluidState& s) {
    const int32_t n = s.gridSize;
    const float h = 1.0f / static_cast<float>(n);
    const float* d = s.density.data();
    glBegin(GL_QUADS);
    for (int32_t i = 0; i <= n; ++i) {
        const float x0 = (static_cast<float>(i) - 0.5f) * h;
        const float x1 = x0 + h;
        for (int32_t j = 0; j <= n; ++j) {
            const float y0 = (static_cast<float>(j) - 0.5f) * h;
            const float y1 = y0 + h;
            const float d00 = d[s.cell(i, j)], d10 = d[s.cell(i + 1, j)];
            const float d11 = d[s.cell(i + 1, j + 1)], d01 = d[s.cell(i, j + 1)];
            glColor4f(d00, d00, d00, 1.0f);
            glVertex2f(x0, y0);
            glColor4f(d10, d10, d10, 1.0f);
            glVertex2f(x1, y0);
            glColor4f(d11, d11, d11, 1.0f);
            glVertex2f(x1, y1);
            glColor4f(d01, d01, d01, 1.0f);
            glVertex2f(x0, y1);
        }
    }
    glEnd();
}

}  // namespace

void prepare() { resetFluidState(fluid, kFluidGridSize); }

void draw() {
    // The flat drawing below replaces this matrix (beginOrtho), but it is the modelview the scene
    // leaves behind.
    glLoadIdentity();
    gluLookAt(0.0, -100.0, 0.0, 250.0, 250.0, 0.0, 0.0, 1.0, 0.0);
    beginOrtho(1.0f, 1.0f);
    const float dt = 10.0f * appState.frameClock.delta;
    stepFluid(fluid, dt, appState.orderSeed1, appState.orderSeed2, appState.orderSeed3);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    drawDensity(fluid);
    glEnable(GL_TEXTURE_2D);
    endOrtho();
}

FluidState& state() { return fluid; }

const SceneEntry entry{"fluid", SceneArgs::None, [](float, int32_t) { draw(); }};

}  // namespace vesk::FluidScene
