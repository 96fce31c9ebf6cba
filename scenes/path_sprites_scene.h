// PathSpritesScene: the camera glides along a curved path through rings of glowing billboards.
#pragma once

#include "scenes/curves.h"
#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <vector>

namespace vesk::PathSpritesScene {

void prepare();
void draw(float progress, int row);

extern const SceneEntry entry;

// What one progress value makes of the frame, before any sprite is placed.
struct Look {
    float fade = 0;         // swells in from progress 0.15 to 0.3, falls back to 0 at 1
    float alpha = 0;        // every sprite's opacity: 0.8 * fade
    float cameraAlong = 0;  // the eye's parameter along the flight path; it looks 0.1 further on
    float swell = 0;        // sin(30 progress): the part of the sprite size that pulses
};
Look frameLook(float progress);

// One billboard of one ring, in drawing order.
struct RingSprite {
    Vec3 position;
    float halfSize = 0;   // negative mirrors the billboard; never clamped
    bool yellow = false;  // odd sprites of a ring are tinted (1, 1, 0.55), even ones white
};

constexpr int kSpritesPerRing = 8;

// The six-point flight path that both the camera and the rings follow.
Path buildFlightPath();
// The path prepare built, for tests.
const Path& flightPath();

// Every sprite of the frame, ring by ring from the path start, into `sprites` (cleared first).
void placeRingSprites(const Path& path, const Look& look, int row, std::vector<RingSprite>& sprites);

}  // namespace vesk::PathSpritesScene
