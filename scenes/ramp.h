// Progress shapers: ramp (linear 0..1 through an interval) and sineBump (a fade-in/fade-out
// weight), which turn a time or progress value into a weight.
#pragma once

#include <cstdint>

namespace vesk {

// An interval of integers, as the director keeps the current order's milliseconds.
struct IntInterval {
    int32_t start = 0;
    int32_t end = 0;
};

// 0 up to start, 1 from end on, linear between. start is tested first, so an empty or
// inverted interval gives 0 up to start and 1 after it.
float ramp(int32_t t, int32_t start, int32_t end);
float ramp(int32_t t, IntInterval interval);
// The same for floats; a t that is not a number gives 0.
float ramp(float t, float start, float end);

// sin(pi * (t - start) / (end - start)) * gain, clamped to 0..1, and 0 outside (start, end).
float sineBump(float t, float start, float end, float gain);

}  // namespace vesk
