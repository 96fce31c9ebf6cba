// SpriteStreamScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/sprite_stream_scene.h"

namespace vesk::SpriteStreamScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"sprite-stream", SceneArgs::Progress, nullptr};

}  // namespace vesk::SpriteStreamScene
