// The seed-driven camera angles shared by the hex field and field lines scenes.
#include "scenes/seed_orbit.h"

#include "state/app_state.h"
#include "state/run_checks.h"

namespace vesk {

SeedOrbit seedOrbit(int32_t seed1, int32_t seed2, int32_t seed3, float progress) {
    SeedOrbit o;
    o.roll = 0.0001f * static_cast<float>(seed3 % 62830) + 0.01f * static_cast<float>(seed2 % 100) * progress;
    o.orbit = 0.025f * static_cast<float>(seed1 % 120) * progress;
    o.bob = 0.0045454544f * static_cast<float>(seed3 % 220) * progress + static_cast<float>(seed2 % 1000);
    const float angles[3] = {o.roll, o.orbit, o.bob};
    checkFinite("camera angle", angles, 3);
    return o;
}

SeedOrbit seedOrbit(float progress) {
    return seedOrbit(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3, progress);
}

}  // namespace vesk
