// LatheScene: a revolved surface with rim colours.
#pragma once

#include "scenes/lathe_surface.h"
#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk::LatheScene {

// One step for both lathe scenes: zeroes the working grid and builds the lathe wire mesh.
void prepare();
void draw(float progress, int orderRow);

extern const SceneEntry entry;

// The camera's eye at progress p, looking at (0, 12, 0); its radius turns negative, which puts the
// eye on the far side of the origin.
Vec3 eye(float progress);

// The profile of the frame by mode = orderSeed1 mod 4, as row 0 of the grid: (radius, height, z).
LatheProfile profile(float progress, int32_t mode);

// Translucent violet, the two rims fading to opaque black.
inline constexpr LatheRimColours kRimColours{{0.37254903f, 0.34375f, 0.44921875f, 0.2f}, {0.0f, 0.0f, 0.0f, 1.0f}};

}  // namespace vesk::LatheScene
