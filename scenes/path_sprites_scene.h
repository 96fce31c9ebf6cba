// PathSpritesScene: the camera glides along a curved path through rings of glowing billboards.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::PathSpritesScene {

void prepare();
void draw(float progress, int row);

extern const SceneEntry entry;

}  // namespace vesk::PathSpritesScene
