// seedColour from the order seeds.
#include "scenes/seed_colour.h"

#include "state/app_state.h"

namespace vesk {

// Seeds 13, 27 and 4 give (0.3, 0.7, 0.85); a seed3 ending in 9 takes the third component to 1.35.
Vec3 seedColour(int32_t seed1, int32_t seed2, int32_t seed3) {
    return {static_cast<float>(seed1 % 10) * 0.1f, static_cast<float>(seed2 % 10) * 0.1f,
            static_cast<float>(seed3 % 10) * 0.1f + 0.45f};
}

Vec3 seedColour() { return seedColour(appState.orderSeed1, appState.orderSeed2, appState.orderSeed3); }

}  // namespace vesk
