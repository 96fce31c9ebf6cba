// SeedOrbit: the three camera angles the hex field and field lines scenes derive from the order
// seeds and the progress value: a roll that sets the up vector, an orbit angle around the scene
// and a bob phase that moves the look-at target up and down.
#pragma once

#include <cstdint>

namespace vesk {

struct SeedOrbit {
    float roll;   // up = (sin roll, cos roll, 0)
    float orbit;  // the eye's angle around the y axis
    float bob;    // the target's height goes with cos bob
};

// roll  = 0.0001 (seed3 mod 62830) + 0.01 (seed2 mod 100) p
// orbit = 0.025 (seed1 mod 120) p
// bob   = 0.0045454544 (seed3 mod 220) p + (seed2 mod 1000)
// Signed remainders, single precision.
SeedOrbit seedOrbit(int32_t seed1, int32_t seed2, int32_t seed3, float progress);
// The same from appState's orderSeed1..3.
SeedOrbit seedOrbit(float progress);

}  // namespace vesk
