// BackdropScene: one picture chosen by the order seeds, drawn additively.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::BackdropScene {

void draw();

extern const SceneEntry entry;

}  // namespace vesk::BackdropScene
