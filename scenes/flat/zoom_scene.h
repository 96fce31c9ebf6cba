// ZoomScene: one picture whose texture window zooms or flips with the progress.
#pragma once

#include "scenes/scene_entry.h"

#include <cstdint>

namespace vesk::ZoomScene {

// The texture window w of curve 0..4 (orderSeed2 mod 5) at progress p: 0.35 p, 0.4 p^3 + 0.6,
// 0.4 sin(1.6 p) + 0.6, 0.4 p^2 sin(1.6 p) + 0.6, 0.35 p^4. The quad samples (w, w)..(1 - w, 1 - w):
// below 0.5 a central window of the picture, above 0.5 the picture turned by 180 degrees.
float textureWindow(int32_t curve, float p);

void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::ZoomScene
