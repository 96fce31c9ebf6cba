// The sprite stream's GL-free part: the 350 stream points, and what the order seeds make of the
// view (its roll), the sprites' size and their textures.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr int kStreamPointCount = 350;

struct SpriteStream {
    std::array<Vec3, kStreamPointCount> points;  // y = 0.5 k - 100: a column from -100 to 74.5
    Vec3 direction;                              // (0, 1, 0): the way the column rises
};

// For every point: one crand draw for the scatter width a = draw mod 170 + 12, then three scene
// generator draws for randomInCube(a), whose y is then replaced by the point's height.
void buildSpriteStream(SpriteStream& stream);

// normalize(seedColour * (orderSeed2 mod 45) * sign), sign -1 for an odd orderSeed1. When
// orderSeed2 mod 45 is 0 this is the zero vector, and the camera is given it as it is.
Vec3 streamUp(int32_t seed1, int32_t seed2, int32_t seed3);

// 0.18 (orderSeed2 mod 20) + 0.3: 0.3 up to 3.72.
float streamHalfSize(int32_t seed2);

// The texture of set 4 that sprite i shows: cycling through 0..4 when orderSeed3 mod 3 is 0,
// otherwise through 5, 6 and 7.
int32_t streamTextureIndex(int32_t sprite, int32_t seed3);

}  // namespace vesk
