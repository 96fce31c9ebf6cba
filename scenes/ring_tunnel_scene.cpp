// RingTunnelScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/ring_tunnel_scene.h"

namespace vesk::RingTunnelScene {

void prepare() {}
void draw(float) {}

const SceneEntry entry{"ring-tunnel", SceneArgs::Progress, nullptr};

}  // namespace vesk::RingTunnelScene
