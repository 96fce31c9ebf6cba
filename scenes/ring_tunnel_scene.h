// RingTunnelScene: an accelerating flight through rings of strokes in black fog.
#pragma once

#include "scenes/ring_tunnel_rings.h"
#include "scenes/scene_entry.h"

namespace vesk::RingTunnelScene {

// Builds the tunnel from the scene generator (108,000 draws, three a stroke).
void prepare();
void draw(float progress);

// The tunnel built by prepare (tests read it).
const Tunnel& tunnel();

extern const SceneEntry entry;

}  // namespace vesk::RingTunnelScene
