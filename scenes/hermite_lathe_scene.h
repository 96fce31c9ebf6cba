// HermiteLatheScene: a revolved surface whose profile is a nine-point path made every frame.
#pragma once

#include "scenes/lathe_surface.h"
#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk::HermiteLatheScene {

void draw(float progress, int orderRow);

extern const SceneEntry entry;

// The profile at progress p: a nine-point path of powers of sin(1.8 p) evaluated at 40 steps,
// radius 15 times the path's x, height rising with p. The path lives only for this call.
LatheProfile profile(float progress);

// What the order seeds choose: the camera, the tint and the texture of textureSets[0].
struct Look {
    Vec3 eye;
    float targetHeight;         // the camera looks at (0, targetHeight, 0)
    std::array<float, 3> tint;  // opaque
    int32_t textureIndex;       // 0..6
};
Look look(int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3);

}  // namespace vesk::HermiteLatheScene
