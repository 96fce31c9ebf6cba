// TileGridScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/tile_grid_scene.h"

namespace vesk::TileGridScene {

void draw() {}

const SceneEntry entry{"tile-grid", SceneArgs::None, nullptr};

}  // namespace vesk::TileGridScene
