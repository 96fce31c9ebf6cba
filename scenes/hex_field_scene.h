// HexFieldScene: a field of hexagonal columns under its upside-down ceiling.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::HexFieldScene {

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::HexFieldScene
