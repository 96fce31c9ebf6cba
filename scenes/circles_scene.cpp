// CirclesScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/circles_scene.h"

namespace vesk::CirclesScene {

void prepare() {}
void draw(float, int) {}

const SceneEntry entry{"circles", SceneArgs::ProgressRow, nullptr};

}  // namespace vesk::CirclesScene
