// The light of a colour: sRGB linearisation, relative luminance, the red measure and saturated red.
#include "flash/light.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk::flash {
namespace {

TEST(LightTest, LinearisationFollowsBothPiecesOfTheSrgbCurve) {
    struct Case {
        uint8_t srgb;
        double linear;
    };
    // 10 (0.0392 of 1) is on the straight piece, 11 (0.0431) on the power curve past 0.04045.
    const Case cases[] = {{0, 0.0}, {10, 10 / 255.0 / 12.92}, {11, 0.0033465}, {128, 0.2158605}, {230, 0.7912979}, {255, 1.0}};
    for (const Case& c : cases) EXPECT_NEAR(linearFromSrgb8(c.srgb), c.linear, 2e-6) << int(c.srgb);
}

TEST(LightTest, RelativeLuminanceWeighsTheLinearPrimaries) {
    EXPECT_NEAR(relativeLuminance(linearFromSrgb8(255, 0, 0)), 0.2126, 1e-6);
    EXPECT_NEAR(relativeLuminance(linearFromSrgb8(0, 255, 0)), 0.7152, 1e-6);
    EXPECT_NEAR(relativeLuminance(linearFromSrgb8(0, 0, 255)), 0.0722, 1e-6);
    EXPECT_NEAR(relativeLuminance(linearFromSrgb8(128, 128, 128)), 0.2158605, 1e-6);
}

TEST(LightTest, RedMeasureAndSaturationUseLinearComponents) {
    struct Case {
        uint8_t r, g, b;
        double measure;
        bool saturated;
    };
    const Case cases[] = {
        {255, 0, 0, 320.0, true},
        {0, 0, 0, 0.0, false},          // black has no hue
        {128, 128, 128, 0.0, false},    // grey: R - G - B below zero is no red at all
        {255, 96, 96, 245.1, true},     // R share 0.810 of linear light
        {255, 101, 101, 236.7, false},  // R share 0.793
        {60, 0, 0, 320 * 0.0451862, true},
    };
    for (const Case& c : cases) {
        const LinearRgb light = linearFromSrgb8(c.r, c.g, c.b);
        EXPECT_NEAR(redMeasure(light), c.measure, 0.1) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(isSaturatedRed(light), c.saturated) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

// The encoding's table against its formula at every step's edge (the least float that reaches the
// step, and the float just below it), every 8-bit value's own linear light, and the ends.
TEST(LightTest, EncodingByTableIsTheFormulaToTheBit) {
    const auto next = [](float f, float toward) { return std::nextafter(f, toward); };
    for (int k = 1; k <= 255; ++k) {
        float low = 0.0f, high = 1.0f;  // bisect for the edge independently of the table
        for (int i = 0; i < 64; ++i) {
            const float middle = 0.5f * (low + high);
            (srgb8ByFormula(middle) >= k ? high : low) = middle;
        }
        for (float f = next(next(low, 0.0f), 0.0f); f <= next(next(high, 2.0f), 2.0f); f = next(f, 2.0f))
            ASSERT_EQ(srgb8FromLinear(f), srgb8ByFormula(f)) << "step " << k << " at " << f;
        EXPECT_EQ(srgb8FromLinear(linearFromSrgb8(static_cast<uint8_t>(k))), k);
    }
    for (const float f : {-1.0f, -0.0f, 0.0f, 1e-30f, 0.0031308f, 0.5f, 1.0f, 1.5f, 1e30f})
        EXPECT_EQ(srgb8FromLinear(f), srgb8ByFormula(f)) << f;
}

}  // namespace
}  // namespace vesk::flash
