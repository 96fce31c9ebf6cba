// SolidsScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/solids_scene.h"

namespace vesk::SolidsScene {

void prepare() {}
void draw(float) {}
void newOrder(int32_t) {}

const SceneEntry entry{"solids", SceneArgs::Progress, nullptr};

}  // namespace vesk::SolidsScene
