// FlickerScene: one flickering noise picture.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::FlickerScene {

void draw();

extern const SceneEntry entry;

}  // namespace vesk::FlickerScene
