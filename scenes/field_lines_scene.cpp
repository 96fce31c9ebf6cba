// FieldLinesScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/field_lines_scene.h"

namespace vesk::FieldLinesScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"field-lines", SceneArgs::Progress, nullptr};

}  // namespace vesk::FieldLinesScene
