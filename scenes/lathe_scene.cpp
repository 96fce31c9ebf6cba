// LatheScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/lathe_scene.h"

namespace vesk::LatheScene {

void prepare() {}
void draw(float, int) {}

const SceneEntry entry{"lathe", SceneArgs::ProgressOrderRow, nullptr};

}  // namespace vesk::LatheScene
