// CirclesScene: six concentric black circles, tilted and seen from a camera that both step with the
// song's row, their radii breathing with the progress value and wobbling with the running time.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <array>

namespace vesk::CirclesScene {

constexpr int kCircleCount = 6;

// Everything one frame of the scene draws with: the eye (looking at the origin, up (0, 1, 0)),
// the three turns in degrees applied about x, then y, then z, and the six radii, outermost first.
struct CirclesFrame {
    Vec3 eye;
    float turnXDegrees, turnYDegrees, turnZDegrees;
    std::array<float, kCircleCount> radii;
};

// sin(elapsedMs k 0.00015): ring k's slow wobble, period about 41.9 s / k.
float pulse(int k, float elapsedMs);
// The same at the frame clock's elapsed milliseconds.
float pulse(int k);

CirclesFrame circlesFrame(float progress, int row, float elapsedMs);

void prepare();
void draw(float progress, int row);

extern const SceneEntry entry;

}  // namespace vesk::CirclesScene
