// HermiteLatheScene: a revolved surface whose profile is a nine-point path made every frame.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::HermiteLatheScene {

void draw(float progress, int orderRow);

extern const SceneEntry entry;

}  // namespace vesk::HermiteLatheScene
