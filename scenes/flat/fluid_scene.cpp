// FluidScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/fluid_scene.h"

namespace vesk::FluidScene {

void prepare() {}
void draw() {}

const SceneEntry entry{"fluid", SceneArgs::None, nullptr};

}  // namespace vesk::FluidScene
