// The frame clock driven by the frame counter instead of the performance counter: frame f of a
// capture at F frames per second reads exactly (f + 1) / F seconds and its delta is 1 / F.
#pragma once

#include "state/frame_clock.h"

#include <cstdint>

namespace vesk {

// Installs the driven source in `clock` and starts it at tick 0. The counter ticks F times a second.
void startDrivenClock(FrameClock* clock, int fps);
// Moves the counter to the end of frame `frame` (tick frame + 1); the clock's next update reads it.
void driveClockToFrame(int64_t frame);

}  // namespace vesk
