// SpriteStreamScene: a rising column of textured sprites seen from above.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::SpriteStreamScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::SpriteStreamScene
