// FlickerScene: one of the four noise pictures of the first texture set over the whole flat
// space, tinted grey or black each frame and re-picked every 12.5 ms (the pick is shared with
// TileGridScene). It keeps the blend function the previous drawing left.
#include "scenes/flat/flicker_scene.h"

#include "platform/gl.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/flat/screen_quad.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk::FlickerScene {
namespace {

constexpr float kTintThreshold = 0.05f;

}  // namespace

void draw() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    const float tint = pictureTint(kTintThreshold);
    glColor3f(tint, tint, tint);
    stepFlickerPick();
    // drawScreenQuad opens a flat picture of its own inside this one: the projection stack holds
    // three matrices while the quad is drawn, one more than the least GL promises.
    beginFlatPicture();
    glBindTexture(GL_TEXTURE_2D, appState.textureSets[0]->textures[appState.flickerPick].glName);
    drawScreenQuad(1.0f, 1.0f);
    endFlatPicture();
}

const SceneEntry entry{"flicker", SceneArgs::None, [](float, int32_t) { draw(); }};

}  // namespace vesk::FlickerScene
