// FrameClock: seconds since the main loop began and between frames. All fields are 32-bit floats,
// the start reading included, so the clock carries only float precision.
#pragma once

#include <cstdint>

namespace vesk {

// Where the clock reads time; tests and the capture tool put their own in place of the platform's.
struct ClockSource {
    bool (*performanceFrequency)(int64_t* ticksPerSecond);
    int64_t (*performanceCounter)();
    uint32_t (*milliseconds)();
};

const ClockSource& platformClockSource();

struct FrameClock {
    bool usePerformanceCounter = false;
    float secondsPerTick = 0;
    float startReading = 0;    // counter ticks, or milliseconds in fallback mode
    float elapsedSeconds = 0;  // from start to the latest update
    float delta = 0;           // between the two latest updates; scenes read it directly
    float previousElapsed = 0;
    const ClockSource* source = nullptr;  // null: the platform's

    void start();
    void update();
    float elapsed() const { return elapsedSeconds; }
    float elapsedMs() const { return elapsedSeconds * 1000.0f; }
};

}  // namespace vesk
