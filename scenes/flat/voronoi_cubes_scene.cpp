// VoronoiCubesScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/voronoi_cubes_scene.h"

namespace vesk::VoronoiCubesScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"voronoi-cubes", SceneArgs::Progress, nullptr};

}  // namespace vesk::VoronoiCubesScene
