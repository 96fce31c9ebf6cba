// ZoomScene: one picture of the last texture set over a 1 x 0.75 flat space under the blend
// function (ONE, SRC_COLOR), its texture window zooming in or flipping over as the progress runs.
#include "scenes/flat/zoom_scene.h"

#include "platform/gl.h"
#include "render/render_targets.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/flat/screen_quad.h"
#include "state/app_state.h"
#include "state/run_checks.h"
#include "texgen/texture.h"

#include <cmath>

namespace vesk::ZoomScene {
namespace {

constexpr float kTintThreshold = 0.5f;
constexpr float kHeight = 0.75f;

}  // namespace

// At p = 1 curve 0 gives 0.35, while curve 1 starts at 0.6, already turned over, and reaches 1,
// the whole picture reversed.
float textureWindow(int32_t curve, float p) {
    float window = 0;
    switch (curve) {
    case 0: window = 0.35f * p; break;
    case 1: window = 0.4f * p * p * p + 0.6f; break;
    case 2: window = 0.4f * std::sin(1.6f * p) + 0.6f; break;
    case 3: window = 0.4f * p * p * std::sin(1.6f * p) + 0.6f; break;
    // Takes curve 4 and also any value outside 0..4, such as the negative remainder of a negative
    // seed.
    default: window = 0.35f * p * p * p * p; break;
    }
    checkFinite("texture window", window);
    return window;
}

void draw(float progress) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The result is source * (1 + destination): 0.5 over 0.4 gives 0.7, and black source pixels
    // turn the screen black instead of leaving it unchanged.
    glBlendFunc(GL_ONE, GL_SRC_COLOR);
    const float tint = pictureTint(kTintThreshold);
    glColor3f(tint, tint, tint);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    // Picks picture 5, 6 or 7: a runSeed3 of 7 gives 5 + 1 = 6.
    glBindTexture(GL_TEXTURE_2D, appState.textureSets[4]->textures[5 + appState.runSeed3 % 3].glName);
    beginOrtho(1.0f, kHeight);
    glLoadIdentity();
    // For w = 0.35 the quad spans 0.35 to 0.65 of the picture; for 0.6 it runs from 0.6 back to
    // 0.4 on both axes. At 0.5 all corners share one texture point.
    const float w = textureWindow(appState.orderSeed2 % 5, progress);
    glBegin(GL_QUADS);
    glTexCoord2f(w, w);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f - w, w);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f - w, 1.0f - w);
    glVertex2f(1.0f, kHeight);
    glTexCoord2f(w, 1.0f - w);
    glVertex2f(0.0f, kHeight);
    glEnd();
    endFlatPicture();
}

const SceneEntry entry{"zoom", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::ZoomScene
