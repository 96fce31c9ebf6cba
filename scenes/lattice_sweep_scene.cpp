// LatticeSweepScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/lattice_sweep_scene.h"

namespace vesk::LatticeSweepScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"lattice-sweep", SceneArgs::Progress, nullptr};

}  // namespace vesk::LatticeSweepScene
