// PathSpritesScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/path_sprites_scene.h"

namespace vesk::PathSpritesScene {

void prepare() {}
void draw(float, int) {}

const SceneEntry entry{"path-sprites", SceneArgs::ProgressRow, nullptr};

}  // namespace vesk::PathSpritesScene
