// CirclesScene: six circles stepping with the row.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::CirclesScene {

void prepare();
void draw(float progress, int row);

extern const SceneEntry entry;

}  // namespace vesk::CirclesScene
