// CardsScene: drifting cards.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::CardsScene {

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::CardsScene
