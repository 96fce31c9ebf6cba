#include "app/startup_seeds.h"

#include "platform/crand.h"

namespace vesk {

void drawStartupSeeds(AppState& state, int64_t calendarSeconds) {
    csrand(static_cast<uint32_t>(calendarSeconds));  // srand takes the time truncated to 32 bits
    state.orderSeed1 = crand();
    state.orderSeed2 = crand();
    state.orderSeed3 = crand();
    state.runSeed1 = crand();
    state.runSeed3 = crand();  // 3 before 2, as the start-up has always drawn them
    state.runSeed2 = crand();
    state.postPassChoice = crand() % 8;
    state.currentOrder = 0;
    state.orderStartMs = 0;
    state.postPassOrders = 0;
}

}  // namespace vesk
