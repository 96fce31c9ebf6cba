// DiscsScene: drifting discs.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::DiscsScene {

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::DiscsScene
