// FlickerScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/flicker_scene.h"

namespace vesk::FlickerScene {

void draw() {}

const SceneEntry entry{"flicker", SceneArgs::None, nullptr};

}  // namespace vesk::FlickerScene
