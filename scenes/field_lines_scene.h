// FieldLinesScene: a carpet of line pairs around five moving sources.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::FieldLinesScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::FieldLinesScene
