#include "platform/web/sound/sound_clock.h"

#include <algorithm>
#include <cmath>

namespace vesk::platform::web {

double listenerContextTime(const SoundClockReading& reading) {
    double heard = 0;
    if (reading.outputPerformanceMs > 0) {
        heard = reading.outputContextTime + (reading.nowMs - reading.outputPerformanceMs) / 1000.0;
    } else {
        const double latency = reading.outputLatency > 0 ? reading.outputLatency : reading.baseLatency;
        heard = reading.contextTime - std::max(0.0, latency);
    }
    return std::clamp(heard, 0.0, std::max(0.0, reading.contextTime));
}

uint64_t heardSongFrame(const SoundClockReading& reading) {
    const double listenerFrame = listenerContextTime(reading) * reading.framesPerSecond;
    const double heard = reading.reportPlayed + (listenerFrame - reading.reportContextFrame);
    const double lastQueued = reading.reportPlayed + std::max(0.0, reading.reportQueued);
    // Rounded to the nearest frame: the clocks are not finer than that, and a time such as 9.95 s
    // must not land a frame short through its binary fraction.
    return static_cast<uint64_t>(std::floor(std::clamp(heard, 0.0, lastQueued) + 0.5));
}

}  // namespace vesk::platform::web
