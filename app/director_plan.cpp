#include "app/director_plan.h"

#include "platform/crand.h"
#include "scenes/ramp.h"

#include <cmath>
#include <limits>

namespace vesk {

DirectorFrame beginDirectorFrame(AppState& state, int32_t order, int32_t nowMs) {
    // Taken before the change test: the first frame of a new entry still ramps through the
    // previous entry's window. Order 0's end is absolute, so a later return to order 0 gives 1.
    IntInterval window{state.orderStartMs, order == 0 ? 4000 : state.orderStartMs + 1500};

    DirectorFrame frame;
    if (order != state.currentOrder) {
        state.orderStartMs = nowMs;
        frame.orderChanged = true;
        state.orderSeed1 = crand();
        state.orderSeed2 = crand();
        state.orderSeed3 = crand();
        state.postPassOrders += 1;
        state.currentOrder = order;
        if (state.postPassOrders > 15) {
            int32_t r = crand() % 8;
            if (r == state.postPassChoice) r = r == 0 ? 1 : 0;  // never the same value twice in a row
            state.postPassChoice = r;
            state.postPassOrders = 0;
        }
    }
    state.clearSceneTarget = state.orderSeed2 % 6 == 0;
    frame.clear = state.clearSceneTarget;
    frame.progress = ramp(nowMs, window);
    frame.background = backgroundSlot(order);
    frame.foreground = foregroundSlot(order, state.runSeed2);
    return frame;
}

PostPass planPostPass(int32_t postPassChoice, int32_t order, int32_t row, int32_t nowMs) {
    // The time factors are radians per millisecond: these sines jitter from frame to frame.
    const double ms = nowMs;
    PostPass pass;
    pass.variant = static_cast<PostVariant>(postPassChoice % 5);
    pass.displaceSet = postPassChoice % 4;
    switch (pass.variant) {
    case PostVariant::Displace:
        pass.amount = static_cast<float>(0.004 * std::sin(0.28 * ms + 0.3) + 0.001 * (order + 1));
        pass.alpha = 0.45f;
        break;
    case PostVariant::Wave:
        pass.xfreq = pass.yfreq = static_cast<float>(100 * (order % 4));
        pass.xamp = pass.yamp = static_cast<float>(0.004 * std::sin(0.18 * ms + 0.3) + 0.00001 * order + 0.0001);
        break;
    case PostVariant::DisplaceByRow:
        pass.amount = static_cast<float>(0.002 * (row % 3 + 2) + 0.008 * (order % 4));
        pass.alpha = 0.45f;
        break;
    case PostVariant::WaveByRow:
        pass.xfreq = pass.yfreq = static_cast<float>(1000 * (1 + 0.15 * std::sin(5 * ms)));
        pass.xamp = static_cast<float>(0.004 * (row % 4 + 1) + 0.0021);
        pass.yamp = static_cast<float>(0.006 * (row % 4 + 1) + 0.0021);
        break;
    case PostVariant::Copy: break;
    }
    return pass;
}

int32_t bandPassTimes(int32_t nowMs) {
    const double times = std::tan(0.000015 * nowMs + 0.3) * 25 + 8;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (!(times > lo)) return std::numeric_limits<int32_t>::min();  // also a NaN, which cannot occur
    if (times >= hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(times);
}

}  // namespace vesk
