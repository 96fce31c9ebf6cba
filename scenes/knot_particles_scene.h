// KnotParticlesScene: 4,000 particles reborn on a knot curve.
#pragma once

#include "scenes/knot_particle_pool.h"
#include "scenes/scene_entry.h"

namespace vesk::KnotParticlesScene {

// Zeroes the pool: every particle starts at life 0, so all are reborn on the first frame.
void prepare();
void draw(float progress);

// The pool that persists from frame to frame (tests read and seed it).
KnotParticlePool& particles();

extern const SceneEntry entry;

}  // namespace vesk::KnotParticlesScene
