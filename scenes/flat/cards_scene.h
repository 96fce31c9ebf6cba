// CardsScene: 40 textured cards with white outlines scattered over an 800 x 600 flat space,
// blown outward as the progress runs.
#pragma once

#include "scenes/flat/shape_placement.h"
#include "scenes/scene_entry.h"

#include <cstdint>

namespace vesk::CardsScene {

// The cards' texture, from textureSets[2], by orderSeed3 mod 6: picture 4, picture 7,
// picture 3 + crand() mod 2, picture 1 + crand() mod 2, or (4 and 5) the scene target. Cases 2
// and 3 take one crand draw.
ShapeTexture chooseTexture(int32_t orderSeed3);

struct Card {
    float x = 0, y = 0;                        // centre, after the drift
    int32_t halfWidth = 0, halfHeight = 0;
    float texA = 0, texB = 0;                  // the quad's texture coordinates (a, a), (0, b), (0, 0), (a, 0)
};

// Card i at progress p: two crand draws, the half-width's then the half-height's.
Card layoutCard(int32_t i, float p, const ShapeSeeds& seeds);

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::CardsScene
