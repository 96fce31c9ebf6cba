/*
 * Feeds a FrameClock from a counter that moves only when told to, so frame times follow from the
 * frame number and rate, however long drawing takes.
 */
#include "app/driven_clock.h"

namespace vesk {
namespace {

int64_t ticksPerSecond = 60;
int64_t counter = 0;

bool drivenFrequency(int64_t* frequency) {
    *frequency = ticksPerSecond;
    return true;
}
int64_t drivenCounter() { return counter; }
// Multiplies before dividing to keep the fraction: at 60 ticks a second, tick 1 gives 16 ms and
// tick 3 gives 50.
uint32_t drivenMilliseconds() { return static_cast<uint32_t>(counter * 1000 / ticksPerSecond); }

const ClockSource kDrivenSource{drivenFrequency, drivenCounter, drivenMilliseconds};

}  // namespace

void startDrivenClock(FrameClock* clock, int fps) {
    ticksPerSecond = fps;
    counter = 0;
    clock->source = &kDrivenSource;
    clock->start();
}

void driveClockToFrame(int64_t frame) { counter = frame + 1; }

}  // namespace vesk
