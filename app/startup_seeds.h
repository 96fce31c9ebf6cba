// The director's seeds, drawn once at start-up from the calendar time.
#pragma once

#include "state/app_state.h"

#include <cstdint>

namespace vesk {

// Seeds the C-library-style generator with `calendarSeconds` and draws, in this order,
// orderSeed1..3, runSeed1, runSeed3, runSeed2, then postPassChoice = next draw mod 8.
void drawStartupSeeds(AppState& state, int64_t calendarSeconds);

}  // namespace vesk
