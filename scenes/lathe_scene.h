// LatheScene: a revolved surface with rim colours.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::LatheScene {

void prepare();
void draw(float progress, int orderRow);

extern const SceneEntry entry;

}  // namespace vesk::LatheScene
