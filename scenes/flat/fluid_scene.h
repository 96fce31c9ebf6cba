// FluidScene: grey smoke from one point, pushed by two jets, on a 100 x 100 fluid grid drawn over
// the whole target. The simulation advances once per drawn frame and keeps its state for the run.
#pragma once

#include "scenes/flat/fluid_solver.h"
#include "scenes/scene_entry.h"

namespace vesk::FluidScene {

// Sizes and zeroes the grid.
void prepare();
// One step of dt = 10 x the frame's delta, with the sources and jets the order seeds place, then
// the density as 101 x 101 grey quads blended over the target.
void draw();

// The run's simulation, for tests.
FluidState& state();

extern const SceneEntry entry;

}  // namespace vesk::FluidScene
