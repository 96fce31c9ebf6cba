// SolidsScene: formations of regular solids, white outlines over black bodies.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::SolidsScene {

void prepare();
void draw(float progress);
// Run by the director before draw on the frame on which the order entry changed.
void newOrder(int32_t orderSeed2);

extern const SceneEntry entry;

}  // namespace vesk::SolidsScene
