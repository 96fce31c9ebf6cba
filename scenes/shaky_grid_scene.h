// ShakyGridScene: an 80 x 80 weighted lattice seen from a shaking camera.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::ShakyGridScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::ShakyGridScene
