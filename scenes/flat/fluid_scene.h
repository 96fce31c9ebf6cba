// FluidScene: a fluid simulation drawn over the whole target.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::FluidScene {

void prepare();
void draw();

extern const SceneEntry entry;

}  // namespace vesk::FluidScene
