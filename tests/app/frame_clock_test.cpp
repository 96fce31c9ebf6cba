// FrameClock with an injected counter and millisecond clock.
#include "state/frame_clock.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

int64_t fakeCounter = 0;
uint32_t fakeMs = 0;
bool counterPresent = true;

bool frequency(int64_t* hz) {
    if (!counterPresent) return false;
    *hz = 1000000;  // 1 MHz
    return true;
}
int64_t counter() { return fakeCounter; }
uint32_t ms() { return fakeMs; }

const ClockSource kFake{frequency, counter, ms};

TEST(FrameClock, FirstUpdateGivesDeltaEqualToElapsed) {
    counterPresent = true;
    fakeCounter = 5000;
    FrameClock clock;
    clock.source = &kFake;
    clock.start();
    EXPECT_TRUE(clock.usePerformanceCounter);
    fakeCounter = 5000 + 250000;  // 0.25 s
    clock.update();
    EXPECT_FLOAT_EQ(clock.elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(clock.delta, 0.25f);
    EXPECT_FLOAT_EQ(clock.elapsedMs(), 250.0f);
    fakeCounter = 5000 + 300000;
    clock.update();
    EXPECT_FLOAT_EQ(clock.elapsed(), 0.3f);
    EXPECT_NEAR(clock.delta, 0.05f, 1e-6f);
}

TEST(FrameClock, FallbackClockStillReportsSeconds) {
    counterPresent = false;
    fakeMs = 40000;
    FrameClock clock;
    clock.source = &kFake;
    clock.start();
    EXPECT_FALSE(clock.usePerformanceCounter);
    fakeMs = 41234;
    clock.update();
    EXPECT_FLOAT_EQ(clock.elapsed(), 1.234f);
    EXPECT_FLOAT_EQ(clock.delta, 1.234f);
    fakeMs = 41250;
    clock.update();
    EXPECT_NEAR(clock.delta, 0.016f, 1e-6f);
}

TEST(FrameClock, FloatPrecision) {
    // The start reading and the difference are floats: at 2^30 ticks a float steps by 64 ticks,
    // so 10 ticks after the start still read as no time at all.
    counterPresent = true;
    fakeCounter = int64_t(1) << 30;
    FrameClock clock;
    clock.source = &kFake;
    clock.start();
    fakeCounter += 10;
    clock.update();
    EXPECT_EQ(clock.elapsed(), 0.0f);
    fakeCounter += 1000000;
    clock.update();
    EXPECT_NEAR(clock.elapsed(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace vesk
