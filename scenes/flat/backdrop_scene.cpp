// BackdropScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/backdrop_scene.h"

namespace vesk::BackdropScene {

void draw() {}

const SceneEntry entry{"backdrop", SceneArgs::None, nullptr};

}  // namespace vesk::BackdropScene
