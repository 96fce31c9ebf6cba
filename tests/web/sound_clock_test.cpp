// The page's heard position on numbers: the output's report carried forward by the context's clock,
// the output latency taken off (from the output timestamp where the browser gives one), and the
// bounds (never past what was queued, never before the start).
#include <gtest/gtest.h>

#include "platform/web/sound/sound_clock.h"

namespace vesk::platform::web {
namespace {

// The output reported at context frame 441000 (10 s) that 88200 song frames had been played and
// 22050 more were queued.
SoundClockReading reportedAtTenSeconds() {
    SoundClockReading r;
    r.framesPerSecond = 44100;
    r.reportPlayed = 88200;
    r.reportContextFrame = 441000;
    r.reportQueued = 22050;
    r.nowMs = 50000;
    return r;
}

TEST(SoundClock, TheListenersTimeTakesTheOutputLatencyOff) {
    struct Case {
        const char* what;
        double contextTime, outputContextTime, outputPerformanceMs, nowMs, outputLatency, baseLatency;
        double listener;
    };
    const Case cases[] = {
        {"no latency given: the context's time", 10.1, 0, 0, 50000, 0, 0, 10.1},
        {"the output latency", 10.1, 0, 0, 50000, 0.04, 0.01, 10.06},
        {"the base latency when there is no output latency", 10.1, 0, 0, 50000, 0, 0.01, 10.09},
        {"the output timestamp carried forward to now", 10.1, 9.9, 49950, 50000, 0.04, 0.01, 9.95},
        {"a timestamp from the future is held at the context's time", 10.1, 10.2, 50000, 50000, 0, 0, 10.1},
        {"never before the start", 0.02, 0, 0, 50000, 0.04, 0, 0.0},
    };
    for (const Case& c : cases) {
        SoundClockReading r = reportedAtTenSeconds();
        r.contextTime = c.contextTime;
        r.outputContextTime = c.outputContextTime;
        r.outputPerformanceMs = c.outputPerformanceMs;
        r.nowMs = c.nowMs;
        r.outputLatency = c.outputLatency;
        r.baseLatency = c.baseLatency;
        EXPECT_NEAR(listenerContextTime(r), c.listener, 1e-9) << c.what;
    }
}

TEST(SoundClock, TheHeardFrameIsTheReportCarriedToTheListenersTime) {
    struct Case {
        const char* what;
        double contextTime, outputLatency;
        uint64_t heard;
    };
    const Case cases[] = {
        {"at the report's own frame", 10.0, 0, 88200},
        {"100 ms on", 10.1, 0, 88200 + 4410},
        {"100 ms on, 40 ms of it still in the output", 10.1, 0.04, 88200 + 2646},
        {"a listener still behind the report's frame", 10.0, 0.05, 88200 - 2205},
        {"the queue ran dry: no further than what was queued", 11.0, 0, 88200 + 22050},
    };
    for (const Case& c : cases) {
        SoundClockReading r = reportedAtTenSeconds();
        r.contextTime = c.contextTime;
        r.outputLatency = c.outputLatency;
        EXPECT_EQ(heardSongFrame(r), c.heard) << c.what;
    }
}

TEST(SoundClock, BeforeAnyReportNothingIsHeard) {
    SoundClockReading r;  // no report yet: nothing played, nothing queued
    r.contextTime = 12.5;
    EXPECT_EQ(heardSongFrame(r), 0u);
    // A report from a context that began long before the song: its frames count from the song's start.
    r.reportContextFrame = 12.5 * 44100;
    r.reportQueued = 22050;
    r.contextTime = 12.51;
    EXPECT_EQ(heardSongFrame(r), 441u);
}

}  // namespace
}  // namespace vesk::platform::web
