// The sound device that plays nothing: what playback falls back to when the platform has no device.
// Its played-frame count follows the performance counter (the millisecond clock where there is no
// counter), so the song position, and with it the pictures, moves on as if the song were heard.
#pragma once

#include <cstdint>

namespace vesk {

struct SilentSink {
    int64_t ticksPerSecond = 0;  // of the clock read; 1000 for the millisecond clock
    int64_t startTicks = 0;      // the clock when playback began
    bool playing = false;
};

// The frames of `framesPerSecond` in `ticks` ticks of a `ticksPerSecond` clock, rounded down; whole
// seconds and the remainder apart, so ticks x rate cannot overflow whatever the clock's frequency.
constexpr uint64_t framesInTicks(uint64_t ticks, uint64_t ticksPerSecond, uint64_t framesPerSecond) {
    return ticks / ticksPerSecond * framesPerSecond + ticks % ticksPerSecond * framesPerSecond / ticksPerSecond;
}

void startSilentSink(SilentSink* sink);
// Frames "played" since startSilentSink; 0 when stopped.
uint64_t silentSinkFramesPlayed(const SilentSink& sink, int framesPerSecond);
void stopSilentSink(SilentSink* sink);

}  // namespace vesk
