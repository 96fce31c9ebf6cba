// SolidsScene: formations of regular solids, white outlines over black bodies.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk::SolidsScene {

void prepare();
void draw(float progress);
// Run by the director before draw on the frame on which the order entry changed.
void newOrder(int32_t orderSeed2);

extern const SceneEntry entry;

constexpr int32_t kSolidCount = 25;

// Where the solids hang, what they swing about, and where the camera looks; rewritten by every
// newOrder.
struct Formation {
    std::array<Vec3, kSolidCount> positions{};
    std::array<Vec3, kSolidCount> axes{};
    Vec3 target;
};
const Formation& formation();

// The formation newOrder makes from `seed`, drawing from the scene generator: the 25 axes, then the
// positions (seed mod 4: 0 a flattened sphere, 1 a cube, 2 a shell, 3 an arc, which draws nothing),
// then the camera target from six randomInt draws of which the first three are discarded.
Formation makeFormation(int32_t seed);

// The scale of every solid at progress p: from (7.5, 7, 7.85) at 0 down to (1.5, 1, 1.85) at 1.
Vec3 solidScale(float progress);

// Solids this close to the origin (or closer) are not drawn.
constexpr float kHiddenRadius = 0.5f;

}  // namespace vesk::SolidsScene
