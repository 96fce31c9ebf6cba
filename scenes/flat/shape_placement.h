// The integer placement the cards and discs share: where each of the 40 shapes sits on the
// 800 x 600 flat space before it drifts, from the order seeds and runSeed1.
#pragma once

#include <cstdint>

namespace vesk {

constexpr int32_t kShapeCount = 40;

// The seeds a layout reads; all are C-library draws, 0..32767.
struct ShapeSeeds {
    int32_t order1 = 0, order2 = 0, order3 = 0;
    int32_t run1 = 0;
};

// The seeds from appState.
ShapeSeeds currentShapeSeeds();

struct ShapePlace {
    float x = 0, y = 0;
};

// x = (order3 i i) mod 810 - 10, y = ((run1 i + order2) i) mod 610 - 10, in integers, then to float:
// inside -10..799 x -10..599.
ShapePlace placeShape(int32_t i, const ShapeSeeds& seeds);

// A shape scene's texture: picture `index` of the scene's texture set, or the scene target itself.
struct ShapeTexture {
    bool sceneTarget = false;
    int32_t index = 0;
};

// The drift direction: +1 for an odd n, -1 for an even one.
constexpr int32_t driftSign(int32_t n) { return n % 2 != 0 ? 1 : -1; }

}  // namespace vesk
