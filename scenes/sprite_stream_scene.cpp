// SpriteStreamScene: the column of sprites climbs 100 units over the progress toward a camera 95
// units above the origin looking straight down, rolled by the order seeds.
#include "scenes/sprite_stream_scene.h"

#include "platform/gl.h"
#include "scenes/draw_helpers.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk::SpriteStreamScene {
namespace {

SpriteStream column;

}  // namespace

void prepare() { buildSpriteStream(column); }

const SpriteStream& stream() { return column; }

void draw(float progress) {
    glLoadIdentity();
    const Vec3 up = streamUp(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3);
    gluLookAt(0.0, 95.0, 0.0, 0.0, 0.0, 0.0, up.x, up.y, up.z);

    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);

    Vec3 right, viewUp, back;
    cameraAxes(right, viewUp, back);

    const float halfSize = streamHalfSize(appState.orderSeed2);
    const Vec3 rise = column.direction * 100.0f * progress;
    const TextureSet& textures = *appState.textureSets[4];
    for (int i = 0; i < kStreamPointCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures.textures[streamTextureIndex(i, appState.orderSeed3)].glName);
        drawBillboard(column.points[i] + rise, right, viewUp, halfSize);
    }
}

const SceneEntry entry{"sprite-stream", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::SpriteStreamScene
