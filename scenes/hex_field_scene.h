// HexFieldScene: a floor of 21 x 21 hexagonal columns with magenta tops and sides fading to black,
// standing on a travelling sine wave, under an upside-down copy of itself as a ceiling. Drawn as a
// background and as a foreground scene; opaque and depth-tested either way.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk::HexFieldScene {

// Rows and columns run from -kFieldReach to kFieldReach.
constexpr int kFieldReach = 10;
constexpr float kColumnRadius = 1.5f;
constexpr float kColumnDepth = 10.0f;  // the sides reach this far below the top

// Rim point k (k = 0..6) of a column's top: (1.5 sin a, 0, -1.5 cos a) with a = k 1.0471967.
// Point 6 is the turn's end, a hair off point 0, and closes the sixth side.
Vec3 rimPoint(int k);

// Where the column of grid row `row` and column `column` stands: x = 4 column, shifted by 2 on
// odd rows; z = 4 row; height from the seeds' travelling wave at progress p.
Vec3 columnSite(int row, int column, int32_t seed2, int32_t seed3, float progress);

// One column around the local origin: per side a magenta top triangle and a side quad shading
// from magenta at the rim to black 10 below. No bottom face.
void drawHexColumn();

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::HexFieldScene
