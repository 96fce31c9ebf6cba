// ShakyGridScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/shaky_grid_scene.h"

namespace vesk::ShakyGridScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"shaky-grid", SceneArgs::Progress, nullptr};

}  // namespace vesk::ShakyGridScene
