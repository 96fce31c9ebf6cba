// DiscsScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/discs_scene.h"

namespace vesk::DiscsScene {

void draw(float) {}

const SceneEntry entry{"discs", SceneArgs::Progress, nullptr};

}  // namespace vesk::DiscsScene
