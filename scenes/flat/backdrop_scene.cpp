// BackdropScene: one picture of the texture sets over the whole flat space under the blend
// function (ONE, SRC_COLOR), tinted grey on about half of the frames and black on the others.
#include "scenes/flat/backdrop_scene.h"

#include "platform/gl.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/flat/screen_quad.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk::BackdropScene {
namespace {

constexpr float kTintThreshold = 0.5f;

}  // namespace

Picture choosePicture(int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3) {
    switch (orderSeed2 % 3) {
    case 0: return {0, orderSeed3 % 4};
    case 1: return {1, orderSeed2 % 6 + 2};
    default: return {4, orderSeed1 % 3};
    }
}

void draw() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_SRC_COLOR);
    const float tint = pictureTint(kTintThreshold);
    glColor3f(tint, tint, tint);
    beginFlatPicture();
    const Picture picture = choosePicture(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3);
    glBindTexture(GL_TEXTURE_2D, appState.textureSets[picture.set]->textures[picture.index].glName);
    drawScreenQuad(1.0f, 1.0f);
    endFlatPicture();
}

const SceneEntry entry{"backdrop", SceneArgs::None, [](float, int32_t) { draw(); }};

}  // namespace vesk::BackdropScene
