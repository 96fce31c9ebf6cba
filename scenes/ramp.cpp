// ramp and sineBump.
#include "scenes/ramp.h"

#include "scenes/scene_constants.h"

#include <cmath>

namespace vesk {

// With start equal to end one of the two tests returns, so the division never sees zero.
float ramp(int32_t t, int32_t start, int32_t end) {
    if (t <= start) return 0.0f;
    if (t >= end) return 1.0f;
    return static_cast<float>(t - start) / static_cast<float>(end - start);
}

float ramp(int32_t t, IntInterval interval) { return ramp(t, interval.start, interval.end); }

float ramp(float t, float start, float end) {
    if (!(t > start)) return 0.0f;
    if (t >= end) return 1.0f;
    return (t - start) / (end - start);
}

float sineBump(float t, float start, float end, float gain) {
    if (!(t > start) || t >= end) return 0.0f;
    const float v = std::sin(kScenePi * (t - start) / (end - start)) * gain;
    if (!(v >= 0.0f)) return 0.0f;
    // A gain above 1 flattens the peak into a plateau: gain 6 over 0..1 holds 1 from about t =
    // 0.053 to 0.947.
    return v > 1.0f ? 1.0f : v;
}

}  // namespace vesk
