// The shared shape placement.
#include "scenes/flat/shape_placement.h"

#include "state/app_state.h"

namespace vesk {

ShapeSeeds currentShapeSeeds() {
    ShapeSeeds seeds;
    seeds.order1 = appState.orderSeed1;
    seeds.order2 = appState.orderSeed2;
    seeds.order3 = appState.orderSeed3;
    seeds.run1 = appState.runSeed1;
    return seeds;
}

ShapePlace placeShape(int32_t i, const ShapeSeeds& seeds) {
    // In int32 on purpose: with seeds at most 32767 and i at most 39 the largest products are
    // 32767 * 39 * 39 = 49,838,607 and (32767 * 39 + 32767) * 39 = 51,116,520, far below 2^31.
    const int32_t x = (seeds.order3 * i * i) % 810 - 10;
    const int32_t y = ((seeds.run1 * i + seeds.order2) * i) % 610 - 10;
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace vesk
