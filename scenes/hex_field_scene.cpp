// HexFieldScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/hex_field_scene.h"

namespace vesk::HexFieldScene {

void draw(float) {}

const SceneEntry entry{"hex-field", SceneArgs::Progress, nullptr};

}  // namespace vesk::HexFieldScene
