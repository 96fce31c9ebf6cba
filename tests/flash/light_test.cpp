// The light of a colour: sRGB linearisation, relative luminance, the red measure and saturated red.
#include "flash/light.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vesk::flash
