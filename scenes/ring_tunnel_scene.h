// RingTunnelScene: an accelerating flight through rings of strokes in black fog.
#pragma once

#include "scenes/scene_entry.h"

namespace vesk::RingTunnelScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::RingTunnelScene
