// The knot particles' GL-free part: the pool of 4,000 particles, their rebirth on the knot curve
// from five crand draws each, the per-frame update, and the camera that circles the knot.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr int kKnotParticleCount = 4000;

struct KnotParticle {
    Vec3 position;
    Vec3 velocity;    // unit length after each rebirth, or zero
    float life = 0;   // counts down; reborn once it is no longer positive
};

using KnotParticlePool = std::array<KnotParticle, kKnotParticleCount>;

// The closed trigonometric curve the particles are born on, unscaled (the scene halves it).
Vec3 knotPoint(float s);

// The five crand draws of one rebirth, in the order they are drawn.
struct KnotBirthDraws {
    int32_t life, curve, velocityX, velocityY, velocityZ;
};

KnotBirthDraws drawKnotBirth();
// Life 0.1 * (life mod 1000), 0 to 99.9; position half the knot at two turns times
// (curve mod 1000) / 1000; velocity ((draw mod 10000 - 5000) * 0.0001 per axis) normalised in
// place, so three draws of 5000 leave it zero.
void rebirth(KnotParticle& particle, const KnotBirthDraws& draws);

// One frame: every particle in pool order moves by velocity * dl and ages by dl; one that is left
// with a life not above 0 is reborn then and there from five fresh crand draws. The scene passes
// dl = 10 * the frame clock's delta.
void updateParticles(KnotParticlePool& pool, float dl);

struct KnotCamera {
    Vec3 eye;  // looking at the origin
    Vec3 up;
};

// Distance orderSeed2 mod 200 + 200; the azimuth from orderSeed1, turning with progress by
// 0.01 * (orderSeed3 mod 100) radians over the whole progress; the roll from orderSeed3.
KnotCamera knotCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress);

}  // namespace vesk
