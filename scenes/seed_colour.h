// seedColour: the colour the scenes derive from the director's three order seeds.
#pragma once

#include "state/vec3.h"

#include <cstdint>

namespace vesk {

// (seed1 mod 10 * 0.1, seed2 mod 10 * 0.1, seed3 mod 10 * 0.1 + 0.45), signed remainder, unclamped.
Vec3 seedColour(int32_t seed1, int32_t seed2, int32_t seed3);
// The same from appState's orderSeed1..3.
Vec3 seedColour();

}  // namespace vesk
