// The ring tunnel's GL-free part: 180 rings of 200 radial strokes along the z axis, the camera that
// accelerates through them, and the depth window that decides which rings are sent.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr int kTunnelRingCount = 180;
constexpr int kTunnelStrokesPerRing = 200;

// Stroke j runs from inner[j] to outer[j]; every point of ring r lies at z = 0.5 r.
struct TunnelRing {
    int32_t strokeCount = 0;  // always kTunnelStrokesPerRing once built
    std::array<Vec3, kTunnelStrokesPerRing> inner;
    std::array<Vec3, kTunnelStrokesPerRing> outer;
};

using Tunnel = std::array<TunnelRing, kTunnelRingCount>;

// Fills every ring from the scene generator, three draws a stroke (inner radius, outer radius,
// angle jitter), ring by ring and stroke by stroke.
void buildTunnel(Tunnel& tunnel);

struct TunnelCamera {
    float depth;  // Z, the camera's depth along the tunnel; the eye sits at Z - 2
    Vec3 eye;
    Vec3 target;
};

// Z = 100 t^2 with t = progress + 0.035 (orderSeed1 mod 10); the view tilts off the +z axis by at
// most about 0.31 radians (orderSeed3), turned around it by orderSeed2.
TunnelCamera tunnelCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress);

// Whether a ring at depth ringZ is sent with the camera at depth Z: strictly between Z - 3 and
// Z + 10, one unit behind the eye to twelve ahead of it.
inline bool ringInWindow(float ringZ, float cameraDepth) {
    return ringZ < cameraDepth + 10.0f && ringZ > cameraDepth - 3.0f;
}

}  // namespace vesk
