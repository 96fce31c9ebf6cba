// LatheWireScene: fifty jittered wire copies of the static lathe mesh.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::LatheWireScene {

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::LatheWireScene
