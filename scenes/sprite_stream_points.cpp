// Building the sprite stream and reading the order seeds for its look.
#include "scenes/sprite_stream_points.h"

#include "platform/crand.h"
#include "scenes/scene_random.h"
#include "scenes/seed_colour.h"
#include "state/run_checks.h"

namespace vesk {

void buildSpriteStream(SpriteStream& stream) {
    stream.direction.set(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < kStreamPointCount; ++k) {
        // The crand draw comes before the point's three scene generator draws.
        const int32_t width = crand() % 170 + 12;
        Vec3 point = randomInCube(static_cast<float>(width));
        point.y = 0.5f * static_cast<float>(k) - 100.0f;
        stream.points[k] = point;
    }
    checkFiniteEach("stream point", stream.points, [](const Vec3& v) { return v; });
}

Vec3 streamUp(int32_t seed1, int32_t seed2, int32_t seed3) {
    const float sign = seed1 % 2 == 0 ? 1.0f : -1.0f;
    const int32_t k = seed2 % 45;
    // normalize of the zero vector gives the zero vector.
    const Vec3 up = (seedColour(seed1, seed2, seed3) * static_cast<float>(k) * sign).normalize();
    checkFinite("camera up", up);
    return up;
}

float streamHalfSize(int32_t seed2) { return 0.18f * static_cast<float>(seed2 % 20) + 0.3f; }

int32_t streamTextureIndex(int32_t sprite, int32_t seed3) {
    return seed3 % 3 == 0 ? sprite % 5 : sprite % 3 + 5;
}

}  // namespace vesk
