// KnotParticlesScene: 4,000 particles reborn on a knot curve.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::KnotParticlesScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::KnotParticlesScene
