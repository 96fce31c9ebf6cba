// The scenes' own pseudo-random generator: one 32-bit state word shared by every scene, separate
// from the C-library-style crand. Plus the vector helpers that draw from it, and spherical().
#pragma once

#include "state/vec3.h"

#include <cstdint>

namespace vesk {

// The state every run starts from; only setRandomSeed changes it otherwise.
constexpr uint32_t kSceneRandomStartState = 93186752u;

// 0..1 (a state above 2^32 - 6 gives a hair above 1); advances the state.
float randomFloat();
// The state advanced by the integer rule, read as a signed int; callers take the signed remainder.
int32_t randomInt();
void setRandomSeed(uint32_t seed);
// The current state word, for tests and diagnostics.
uint32_t randomState();

// ((r1 - 0.5) size, (r2 - 0.5) size, (r3 - 0.5) size), draws in x, y, z order.
Vec3 randomInCube(float size);
// Each component a draw minus 0.5, drawn in z, y, x order.
Vec3 randomOffset();
// The first draw sets the azimuth, the second the polar angle; not area-uniform.
Vec3 randomOnSphere(float radius);

// (r sin theta cos phi, r sin theta sin phi, r cos theta).
Vec3 spherical(float r, float theta, float phi);

}  // namespace vesk
