// DiscsScene: 40 discs with grey outlines scattered over an 800 x 600 flat space, their texture
// mapped in screen space, blown outward as the progress runs.
#pragma once

#include "scenes/flat/shape_placement.h"
#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk::DiscsScene {

// The discs' texture, from textureSets[1], by orderSeed3 mod 6: picture 6, 4, 2 or 0 plus
// crand() mod 2 (one draw), or (4 and 5) the scene target with no draw.
ShapeTexture chooseTexture(int32_t orderSeed3);

struct Disc {
    float x = 0, y = 0;  // centre, after the drift
    int32_t radius = 0;
};

// Disc i at progress p: two crand draws, the size's and one that goes unused. The size only
// scales the drift.
Disc layoutDisc(int32_t i, float p, const ShapeSeeds& seeds);

// Vertex k of the disc's circle: centre + radius (sin a, cos a, 0) with a = 0.3306939 k, the
// float nearest 2 pi / 19, so vertex 19 lands on vertex 0.
Vec3 circlePoint(const Disc& disc, int32_t k);

// Where a point of the 800 x 600 space lies on the screen-mapped texture, t counted from the top.
float screenS(const Vec3& point);
float screenT(const Vec3& point);

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::DiscsScene
