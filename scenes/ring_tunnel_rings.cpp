// Building the ring tunnel and placing its camera.
#include "scenes/ring_tunnel_rings.h"

#include "scenes/scene_constants.h"
#include "scenes/scene_random.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk {

// The generator's state is shared with the other scenes, so one draw more or fewer here shifts the
// numbers they draw until the next setRandomSeed.
void buildTunnel(Tunnel& tunnel) {
    for (int r = 0; r < kTunnelRingCount; ++r) {
        TunnelRing& ring = tunnel[r];
        ring.strokeCount = kTunnelStrokesPerRing;
        // The radius swells and narrows with r / 4 radians along the tunnel.
        const float swell = 0.3f * std::sin(static_cast<float>(45 * r) / 180.0f);
        const float z = 0.5f * static_cast<float>(r);
        for (int j = 0; j < kTunnelStrokesPerRing; ++j) {
            // Three draws in this order: inner radius, outer radius, angle.
            const float rIn = 0.1f * randomFloat() + swell + 1.0f;
            const float rOut = 0.1f * randomFloat() + swell + 1.1f;
            // Strokes are spaced about 0.031 radians apart but jittered by up to 0.1, so
            // neighbours can cross or swap order.
            const float angle = 0.1f * randomFloat() + kSceneTwoPi * static_cast<float>(j) / 200.0f;
            const float s = std::sin(angle), c = std::cos(angle);
            // Both ends share z, which lets the scene test a whole ring against the depth window
            // by inner[0].z alone.
            ring.inner[j].set(rIn * s, rIn * c, z);
            ring.outer[j].set(rOut * s, rOut * c, z);
        }
        checkFiniteEach("tunnel stroke", ring.inner, [](const Vec3& v) { return v; });
        checkFiniteEach("tunnel stroke", ring.outer, [](const Vec3& v) { return v; });
    }
}

TunnelCamera tunnelCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress) {
    // Seed 7 at progress 0.5 gives t = 0.745 and a depth of about 55.5.
    const float t = progress + 0.035f * static_cast<float>(seed1 % 10);
    TunnelCamera camera;
    camera.depth = 100.0f * t * t;
    const float theta = 0.0031415923f * static_cast<float>(seed3 % 100);
    const float phi = 0.0062831845f * static_cast<float>(seed2 % 100);
    const Vec3 unitStep = spherical(1.0f, theta, phi);
    const Vec3 farStep = spherical(31.0f, theta, phi);
    // Only the sideways part of the unit step is used, at most about 0.31 off the axis, so the eye
    // stays inside the narrowest inner radius of about 0.7.
    camera.eye.set(unitStep.x, unitStep.y, camera.depth - 2.0f);
    camera.target.set(farStep.x, farStep.y, farStep.z + camera.depth);
    checkFinite("camera eye", camera.eye);
    checkFinite("camera target", camera.target);
    return camera;
}

}  // namespace vesk
