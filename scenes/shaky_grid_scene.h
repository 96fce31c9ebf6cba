// ShakyGridScene: an 80 x 80 weighted lattice seen from a shaking camera.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <array>

namespace vesk::ShakyGridScene {

// Also seeds both generators (crand with 16019, the scene generator with 23): every later
// preparation and the show go on from the state it leaves.
void prepare();
void draw(float progress);

extern const SceneEntry entry;

constexpr int kGridSide = 80;
constexpr int kGridPoints = kGridSide * kGridSide;
constexpr int kDiscPoints = 550;

// Built once by prepare. Lattice point (row r, column c) is at index 80 r + c.
struct Grid {
    std::array<Vec3, kGridPoints> points;
    std::array<float, kGridPoints> weights;  // line opacity, 0 from distance 40 outward
    std::array<Vec3, kDiscPoints> discPoints;
};

// The grid prepare built, for tests.
const Grid& grid();

// The weight of a lattice point `distance` from the centre (in lattice steps). Inside the disc
// (distance up to 40, the rim included) it takes one scene-generator draw; outside it takes none.
float latticeWeight(float distance);
// The lattice points and weights, row by row, drawing from the scene generator.
void buildLattice(Grid& grid);
// The glow disc points, drawing from the scene generator.
void buildDiscPoints(Grid& grid);

struct Camera {
    Vec3 eye;
    Vec3 target;
};
// This frame's camera: the eye from three crand draws (the first lands in z), the target sinking
// with progress.
Camera shakeCamera(float progress);

}  // namespace vesk::ShakyGridScene
