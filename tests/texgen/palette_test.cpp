// Palette operations and the colour conversions: identities, the exact ramps they make, and
// round trips through HSV and YUV.
#include "texgen/palette_ops.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vesk {
namespace {

// A palette with colours in every hue sector, not just greys.
Palette colourful() {
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i)] =
            Color{static_cast<uint8_t>(i * 7 % 256), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13 % 256)};
    }
    return palette;
}

int largestChannelDifference(const Palette& a, const Palette& b) {
    int largest = 0;
    for (size_t i = 0; i < 256; ++i) {
        largest = std::max({largest, std::abs(a[i].red - b[i].red), std::abs(a[i].green - b[i].green),
                            std::abs(a[i].blue - b[i].blue)});
    }
    return largest;
}

TEST(PaletteOps, NeutralOperandsLeaveThePaletteUnchanged) {
    for (const Palette& original : {greyRamp(), colourful()}) {
        Palette p = original;
        scaleRgb(p, 128, 128, 128);
        EXPECT_EQ(p, original);
        brightnessContrast(p, 128, 128);
        EXPECT_EQ(p, original);
        invert(p);
        EXPECT_NE(p, original);
        invert(p);
        EXPECT_EQ(p, original);
    }
}

TEST(PaletteOps, ScaleRgbMakesARedRamp) {
    Palette p = greyRamp();
    scaleRgb(p, 255, 0, 0);
    for (int i = 0; i < 256; ++i) {
        const Color& c = p[static_cast<size_t>(i)];
        EXPECT_EQ(c.red, std::min((i * 255) >> 7, 255)) << i;
        EXPECT_EQ(c.green, 0);
        EXPECT_EQ(c.blue, 0);
    }
    EXPECT_EQ(p[128].red, 255);
    EXPECT_EQ(p[127].red, 253);
}

TEST(PaletteOps, BrightnessAndContrast) {
    struct Case {
        uint8_t brightness, contrast, entry, expected;
    };
    const Case cases[] = {
        {160, 128, 100, 132}, {160, 128, 240, 255},  // brightness only: +32, clamped
        {128, 64, 0, 64},     {128, 64, 255, 191},   // half contrast about 128
        {128, 0, 17, 128},                           // no contrast: all 128
        {128, 255, 129, 145}, {128, 255, 127, 110},  // factor 1 + 127^2 / 1000 = 17.129
        {128, 255, 140, 255},
    };
    for (const Case& c : cases) {
        Palette p = greyRamp();
        brightnessContrast(p, c.brightness, c.contrast);
        EXPECT_EQ(p[c.entry].red, c.expected) << int(c.brightness) << " " << int(c.contrast) << " entry " << int(c.entry);
        EXPECT_EQ(p[c.entry].blue, c.expected);
    }
}

TEST(PaletteOps, AdjustHsvNeutralReproducesUpToTruncationAndValueScales) {
    const Palette original = colourful();
    Palette p = original;
    adjustHsv(p, 0, 128, 128);
    EXPECT_LE(largestChannelDifference(p, original), 1);

    Palette grey = greyRamp();
    adjustHsv(grey, 0, 128, 64);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(grey[static_cast<size_t>(i)], (Color{uint8_t(i / 2), uint8_t(i / 2), uint8_t(i / 2)})) << i;

    // Hue and saturation have no effect on greys.
    Palette greyTurned = greyRamp();
    adjustHsv(greyTurned, 85, 255, 128);
    EXPECT_LE(largestChannelDifference(greyTurned, greyRamp()), 1);

    // A third of a turn takes red to green.
    Palette red = greyRamp();
    red[200] = Color{0, 0, 200};
    adjustHsv(red, 85, 128, 128);  // 85 / 256 of a turn = 119.5 degrees
    EXPECT_LE(red[200].red, 4);
    EXPECT_EQ(red[200].blue, 0);
    EXPECT_EQ(red[200].green, 200);
}

TEST(ColourConversions, HsvOfPrimariesAndBack) {
    struct Case {
        Color color;
        float hue, saturation, value;
    };
    const Case cases[] = {
        {Color{0, 0, 255}, 0.0f, 1.0f, 255.0f},                 // red
        {Color{0, 255, 0}, 120.0f * 0.7111111f, 1.0f, 255.0f},  // green
        {Color{255, 0, 0}, 240.0f * 0.7111111f, 1.0f, 255.0f},  // blue
        {Color{255, 0, 255}, 300.0f * 0.7111111f, 1.0f, 255.0f},
        {Color{100, 100, 100}, -0.7111111f, 0.0f, 100.0f},      // grey: hue undefined
        {Color{0, 0, 0}, -0.7111111f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Hsv hsv = rgbToHsv(c.color);
        EXPECT_FLOAT_EQ(hsv.hue, c.hue);
        EXPECT_FLOAT_EQ(hsv.saturation, c.saturation);
        EXPECT_FLOAT_EQ(hsv.value, c.value);
        const Color back = hsvToRgb(hsv);
        EXPECT_LE(std::abs(back.red - c.color.red), 1);
        EXPECT_LE(std::abs(back.green - c.color.green), 1);
        EXPECT_LE(std::abs(back.blue - c.color.blue), 1);
    }
    // Saturation above 1 drives p, q and t negative; they clamp to 0.
    const Color over = hsvToRgb(Hsv{0.0f, 3.0f, 200.0f});
    EXPECT_EQ(over.red, 200);
    EXPECT_EQ(over.blue, 0);
    // A hue just short of a full turn stays in range.
    const Color wrapped = hsvToRgb(Hsv{255.99998f, 1.0f, 255.0f});
    EXPECT_EQ(wrapped.red, 255);
}

TEST(PaletteOps, ScaleYuvNeutralRoundTripsWithinTwoSteps) {
    Palette grey = greyRamp();
    scaleYuv(grey, 128, 128, 128);
    EXPECT_LE(largestChannelDifference(grey, greyRamp()), 2);
    // Saturated colours add up the truncations of three channels (blue weighs U by 2.018).
    Palette colours = colourful();
    scaleYuv(colours, 128, 128, 128);
    EXPECT_LE(largestChannelDifference(colours, colourful()), 4);
    EXPECT_GT(largestChannelDifference(colours, colourful()), 0);
    // Y scales brightness; U and V scale about 0, so halving them also shifts the hue.
    Palette shifted = greyRamp();
    scaleYuv(shifted, 128, 64, 64);
    EXPECT_GT(shifted[128].green, shifted[128].red + 50);
    Palette dark = greyRamp();
    scaleYuv(dark, 0, 128, 128);
    EXPECT_EQ(dark[255].green, 0);
}

}  // namespace
}  // namespace vesk
