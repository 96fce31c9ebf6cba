// FrameClock on the performance counter, with the millisecond clock as fallback.
#include "state/frame_clock.h"

#include "platform/platform.h"

namespace vesk {

const ClockSource& platformClockSource() {
    static const ClockSource source{platform::performanceFrequency, platform::performanceCounter,
                                    platform::milliseconds};
    return source;
}

void FrameClock::start() {
    if (!source) source = &platformClockSource();
    usePerformanceCounter = true;
    elapsedSeconds = delta = previousElapsed = 0;
    int64_t ticksPerSecond = 0;
    if (!source->performanceFrequency(&ticksPerSecond)) {
        usePerformanceCounter = false;
        startReading = static_cast<float>(source->milliseconds());
        return;
    }
    startReading = static_cast<float>(source->performanceCounter());
    secondsPerTick = 1.0f / static_cast<float>(ticksPerSecond);
}

void FrameClock::update() {
    // The subtraction is done in float, as the stored start reading is: large counter values
    // lose their low bits here on purpose (see frame_clock_test, "float precision").
    float raw = usePerformanceCounter
                    ? (static_cast<float>(source->performanceCounter()) - startReading) * secondsPerTick
                    : (static_cast<float>(source->milliseconds()) - startReading) / 1000.0f;
    elapsedSeconds = raw;
    delta = raw - previousElapsed;
    previousElapsed = raw;
}

}  // namespace vesk
