// ZoomScene: one picture whose texture window zooms or flips with the progress.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::ZoomScene {

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::ZoomScene
