// TileGridScene: a 4 x 4 grid of flickering noise tiles.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::TileGridScene {

void draw();

extern const SceneEntry entry;

}  // namespace vesk::TileGridScene
