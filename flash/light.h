// The light of one 8-bit sRGB colour as the flash thresholds measure it: linear components,
// relative luminance and the red measure. Plain functions on numbers, no picture.
#pragma once

#include "flash/flash_thresholds.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vesk::flash {

// Linear-light components, 0..1 each.
struct LinearRgb {
    float r = 0, g = 0, b = 0;
};

// The 256 values of an 8-bit sRGB component linearised: c / 12.92 up to c = 0.04045 (of 1), else
// ((c + 0.055) / 1.055)^2.4.
extern const std::array<float, 256> kSrgb8ToLinear;

inline float linearFromSrgb8(uint8_t component) { return kSrgb8ToLinear[component]; }

inline LinearRgb linearFromSrgb8(uint8_t r, uint8_t g, uint8_t b) {
    return {kSrgb8ToLinear[r], kSrgb8ToLinear[g], kSrgb8ToLinear[b]};
}

// The 8-bit sRGB value a linear component 0..1 is written as: encoded, then rounded to nearest, as
// a GL pass writing it to an 8-bit target does.
uint8_t srgb8FromLinear(float linear);
// The same, from the formula itself (srgb8FromLinear is a table made from it).
uint8_t srgb8ByFormula(float linear);

// The formula written as a table, to the bit. Non-negative floats are ordered as their bits, so
// the least float that encodes to each step is found by bisecting over bits; a value's step is
// then how many of those it has reached, counted from where its top bits say to start. For loops
// over many pixels, which take the encoder once and encode inline.
struct Srgb8Encoder {
    static constexpr int kBucketShift = 16;
    std::array<float, 257> firstOf{};   // firstOf[k]: the least float that encodes to k or more
    std::vector<uint8_t> stepAtBucket;  // the step of the first float of each bucket of bits

    Srgb8Encoder();
    uint8_t encode(float linear) const {
        if (!(linear > 0.0f)) return 0;  // and NaN
        if (linear >= 1.0f) return 255;
        uint32_t bits;
        std::memcpy(&bits, &linear, sizeof bits);
        int k = stepAtBucket[bits >> kBucketShift];
        while (linear >= firstOf[static_cast<size_t>(k) + 1]) ++k;
        return static_cast<uint8_t>(k);
    }
};

// Made on first use, so that it is there whenever another file's statics first encode.
const Srgb8Encoder& srgb8Encoder();

// A colour as it comes back after being written in 8 bits: each component on the 256 steps.
inline LinearRgb onSrgb8Steps(const LinearRgb& c) {
    return linearFromSrgb8(srgb8FromLinear(c.r), srgb8FromLinear(c.g), srgb8FromLinear(c.b));
}

// 0.2126 R + 0.7152 G + 0.0722 B of linear components.
inline float relativeLuminance(const LinearRgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The red measure of a state: kRedMeasureScale * max(0, R - G - B), 0..320.
inline float redMeasure(const LinearRgb& c) {
    const float excess = c.r - c.g - c.b;
    return excess > 0 ? kRedMeasureScale * excess : 0.0f;
}

// R / (R + G + B) >= kSaturatedRedShare. Black, which has no hue, is not saturated red.
bool isSaturatedRed(const LinearRgb& c);

}  // namespace vesk::flash
