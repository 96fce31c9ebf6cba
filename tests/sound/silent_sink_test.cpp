// The silent sink, the device playback falls back to: its frame count is the performance counter's
// time since it started, at the output rate, and the arithmetic never overflows.
#include "music/silent_sink.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(SilentSink, FramesInTicksRoundsDownWithoutOverflow) {
    struct Case {
        uint64_t ticks, ticksPerSecond, framesPerSecond, frames;
    };
    const Case cases[] = {
        {0, 1000000000, 44100, 0},
        {1000000000, 1000000000, 44100, 44100},
        {999999999, 1000000000, 44100, 44099},       // just short of a second
        {1, 1000, 44100, 44},                        // one millisecond: 44.1 frames
        {3, 10000000, 44100, 0},                     // a 100 ns counter, three ticks
        {100000000000000000, 1000000000, 44100, 4410000000000},  // 10^8 s: ticks x rate would overflow
        {UINT64_MAX, 1000000000, 44100, UINT64_MAX / 1000000000 * 44100 + UINT64_MAX % 1000000000 * 44100 / 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesInTicks(c.ticks, c.ticksPerSecond, c.framesPerSecond), c.frames)
            << c.ticks << " ticks at " << c.ticksPerSecond << " a second";
}

TEST(SilentSink, CountsThePerformanceCountersTimeSinceItStarted) {
    SilentSink sink;
    EXPECT_EQ(silentSinkFramesPlayed(sink, 44100), 0u);
    startSilentSink(&sink);
    int64_t frequency = 0;
    ASSERT_TRUE(platform::performanceFrequency(&frequency));
    EXPECT_EQ(sink.ticksPerSecond, frequency);

    uint64_t previous = 0;
    for (int i = 0; i < 5; ++i) {
        platform::sleepMs(10);
        const int64_t before = platform::performanceCounter();
        const uint64_t played = silentSinkFramesPlayed(sink, 44100);
        const int64_t after = platform::performanceCounter();
        // Bounded by the counter read on either side of the reading: no wall-clock guess involved.
        const auto f = static_cast<uint64_t>(frequency);
        EXPECT_GE(played, framesInTicks(static_cast<uint64_t>(before - sink.startTicks), f, 44100));
        EXPECT_LE(played, framesInTicks(static_cast<uint64_t>(after - sink.startTicks), f, 44100));
        EXPECT_GE(played, previous);
        previous = played;
    }
    EXPECT_GT(previous, 0u);
    stopSilentSink(&sink);
    EXPECT_EQ(silentSinkFramesPlayed(sink, 44100), 0u);
}

}  // namespace
}  // namespace vesk
