/*
 * Turns elapsed clock time into a count of frames. startSilentSink picks the clock and stores its
 * first reading, and silentSinkFramesPlayed measures from there until stopSilentSink clears the
 * playing flag.
 */
#include "music/silent_sink.h"

#include "platform/platform.h"

namespace vesk {
namespace {

int64_t readClock(const SilentSink& sink) {
    return sink.ticksPerSecond == 1000 ? static_cast<int64_t>(platform::milliseconds()) : platform::performanceCounter();
}

}  // namespace

void startSilentSink(SilentSink* sink) {
    int64_t frequency = 0;
    sink->ticksPerSecond = platform::performanceFrequency(&frequency) && frequency > 0 ? frequency : 1000;
    // ticksPerSecond must be set before this call, because readClock chooses the clock by it and
    // both readings have to come from the same one.
    sink->startTicks = readClock(*sink);
    sink->playing = true;
}

uint64_t silentSinkFramesPlayed(const SilentSink& sink, int framesPerSecond) {
    if (!sink.playing) return 0;
    // The millisecond clock wraps after 49.7 days; the difference of two readings does not.
    const uint64_t ticks = sink.ticksPerSecond == 1000
                               ? static_cast<uint32_t>(readClock(sink) - sink.startTicks)
                               : static_cast<uint64_t>(readClock(sink) - sink.startTicks);
    return framesInTicks(ticks, static_cast<uint64_t>(sink.ticksPerSecond), static_cast<uint64_t>(framesPerSecond));
}

void stopSilentSink(SilentSink* sink) { sink->playing = false; }

}  // namespace vesk
