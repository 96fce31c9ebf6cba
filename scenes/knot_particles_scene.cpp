// KnotParticlesScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/knot_particles_scene.h"

namespace vesk::KnotParticlesScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"knot-particles", SceneArgs::Progress, nullptr};

}  // namespace vesk::KnotParticlesScene
