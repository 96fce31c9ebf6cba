// LatheWireScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/lathe_wire_scene.h"

namespace vesk::LatheWireScene {

void draw(float) {}

const SceneEntry entry{"lathe-wire", SceneArgs::Progress, nullptr};

}  // namespace vesk::LatheWireScene
