// For the scene tests that count how many random numbers a computation takes: where each of the two
// generators stands after a given number of draws from a given seed.
#pragma once

#include "platform/crand.h"
#include "scenes/scene_random.h"

#include <cstdint>

namespace vesk::test {

// The scene generator's state after `draws` randomFloat draws from `seed`.
inline uint32_t sceneStateAfter(uint32_t seed, int draws) {
    setRandomSeed(seed);
    for (int i = 0; i < draws; ++i) randomFloat();
    return randomState();
}

// The C-library-style generator's state after `draws` crand draws from `seed`.
inline uint32_t crandStateAfter(uint32_t seed, int draws) {
    csrand(seed);
    for (int i = 0; i < draws; ++i) crand();
    return crandState();
}

}  // namespace vesk::test
