// LatticeSweepScene: 27,000 lattice points lit by two sweeping shells.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::LatticeSweepScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::LatticeSweepScene
