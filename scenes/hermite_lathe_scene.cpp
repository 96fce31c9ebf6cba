// HermiteLatheScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/hermite_lathe_scene.h"

namespace vesk::HermiteLatheScene {

void draw(float, int) {}

const SceneEntry entry{"hermite-lathe", SceneArgs::ProgressOrderRow, nullptr};

}  // namespace vesk::HermiteLatheScene
