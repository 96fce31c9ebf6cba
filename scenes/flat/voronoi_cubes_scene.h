// VoronoiCubesScene: cubes wearing a live cell texture.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::VoronoiCubesScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::VoronoiCubesScene
