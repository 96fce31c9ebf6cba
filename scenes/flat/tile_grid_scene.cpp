// TileGridScene: the four noise pictures of the first texture set as a 4 x 4 grid over the whole
// flat space, tinted grey or black each frame and re-picked every 12.5 ms. It keeps the blend
// function the previous drawing left.
#include "scenes/flat/tile_grid_scene.h"

#include "platform/gl.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/flat/screen_quad.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk::TileGridScene {
namespace {

constexpr float kTileSize = 0.25f;
constexpr float kTintThreshold = 0.05f;

}  // namespace

void draw() {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    const float tint = pictureTint(kTintThreshold);
    glColor3f(tint, tint, tint);
    beginFlatPicture();
    stepFlickerPick();

    const TextureSet& noise = *appState.textureSets[0];
    // The counter runs column by column and starts at 2 on the first tile, so within every column
    // rows 0 and 2 show the pick and rows 1 and 3 the picture two further on.
    int32_t counter = 1;
    for (int column = 0; column < 4; ++column) {
        const float x0 = static_cast<float>(column) * kTileSize;
        for (int row = 0; row < 4; ++row) {
            const float y0 = static_cast<float>(row) * kTileSize;
            ++counter;
            glBindTexture(GL_TEXTURE_2D, noise.textures[(appState.flickerPick + 2 * counter) % 4].glName);
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(x0, y0);
            glTexCoord2f(1.0f, 0.0f);
            glVertex2f(x0 + kTileSize, y0);
            glTexCoord2f(1.0f, 1.0f);
            glVertex2f(x0 + kTileSize, y0 + kTileSize);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(x0, y0 + kTileSize);
            glEnd();
        }
    }

    endFlatPicture();
}

const SceneEntry entry{"tile-grid", SceneArgs::None, [](float, int32_t) { draw(); }};

}  // namespace vesk::TileGridScene
