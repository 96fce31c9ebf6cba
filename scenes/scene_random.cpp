// The scene generator: a multiply-with-split step on one 32-bit word (unsigned wrap-around).
#include "scenes/scene_random.h"

#include "scenes/scene_constants.h"

#include <cmath>

namespace vesk {
namespace {

uint32_t state = kSceneRandomStartState;

}  // namespace

float randomFloat() {
    state = (state % 2u) * 1588635695u - (state / 2u) * 1117695901u;
    // Divided in double by 2^32 - 5, not by 2^32, so the largest states land a hair above 1.
    return static_cast<float>(static_cast<double>(state) / 4294967291.0);
}

int32_t randomInt() {
    // (x mod 1) * 1583458089 - (x div 1) * 564025558: the first term is always zero.
    state = (state % 1u) * 1583458089u - (state / 1u) * 564025558u;
    return static_cast<int32_t>(state);
}

void setRandomSeed(uint32_t seed) { state = seed; }

uint32_t randomState() { return state; }

Vec3 randomInCube(float size) {
    Vec3 v;
    v.x = (randomFloat() - 0.5f) * size;
    v.y = (randomFloat() - 0.5f) * size;
    v.z = (randomFloat() - 0.5f) * size;
    return v;
}

Vec3 randomOffset() {
    Vec3 v;
    v.z = randomFloat() - 0.5f;
    v.y = randomFloat() - 0.5f;
    v.x = randomFloat() - 0.5f;
    return v;
}

Vec3 randomOnSphere(float radius) {
    const float r1 = randomFloat();
    const float r2 = randomFloat();
    return spherical(radius, r2 * kScenePi, r1 * kSceneTwoPi);
}

Vec3 spherical(float r, float theta, float phi) {
    const float s = std::sin(theta);
    return {r * s * std::cos(phi), r * s * std::sin(phi), r * std::cos(theta)};
}

}  // namespace vesk
