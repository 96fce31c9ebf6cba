// ZoomScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/zoom_scene.h"

namespace vesk::ZoomScene {

void draw(float) {}

const SceneEntry entry{"zoom", SceneArgs::Progress, nullptr};

}  // namespace vesk::ZoomScene
