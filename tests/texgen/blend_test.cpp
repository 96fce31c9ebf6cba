// The compositor: every blend mode's result, the opacity mix that divides by 256, and the modes
// from 22 up that leave the destination alone.
#include "texgen/blend.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Tests the compositor from the inside out: blendResult gives one channel's value for a mode,
// mixChannel weighs it against the old destination by the amount, and composite does both over
// whole images. In the case tables d is the destination channel and s the source channel. Expected
// values are exact, because the shifts by 8 lose a step that the tests hold in place.
struct BlendCase {
    int mode, d, s, expected;
};

TEST(BlendResult, EachModeOnTypicalAndBoundaryValues) {
    // Some rows tell apart modes that share a formula. Modes 10 and 11 both double a product, but
    // 10 picks its branch by d and 11 by s: for d 200, s 100, mode 10 gives 255 - (2 * 55 * 155 >>
    // 8) = 189, where the other branch would give 156. Modes 12 and 14 swap the operands of one
    // division: 50 * 256 / (255 - 55) = 64. Rows with s = 255 in mode 12 or s = 0 in mode 13 cover
    // a zero divisor.
    const BlendCase cases[] = {
        {0, 10, 200, 200},
        {1, 200, 100, 255}, {1, 20, 30, 50},
        {2, 20, 30, 0}, {2, 200, 30, 170},
        {3, 255, 255, 254}, {3, 100, 128, 50},
        {4, 0, 0, 1},  // 255 - (255 * 255 >> 8): screening black on black gives 1
        {4, 255, 0, 255}, {4, 128, 128, 192},
        {5, 30, 200, 30}, {6, 30, 200, 200},
        {7, 30, 200, 170}, {7, 200, 30, 170},
        {8, 100, 100, 200}, {8, 200, 200, 110}, {8, 0, 0, 0},
        {9, 0, 77, 77}, {9, 77, 0, 77}, {9, 1, 1, 0}, {9, 200, 100, 0},
        {10, 100, 50, 39}, {10, 200, 100, 189}, {10, 127, 255, 253},
        {11, 50, 100, 39}, {11, 100, 200, 189},
        {12, 100, 255, 255}, {12, 100, 155, 255}, {12, 50, 55, 64}, {12, 0, 0, 0},
        {13, 0, 1, 0}, {13, 200, 0, 0}, {13, 255, 10, 255}, {13, 200, 128, 145},
        {14, 255, 100, 255}, {14, 55, 50, 64},
        {15, 1, 0, 0}, {15, 0, 200, 0}, {15, 128, 200, 145},
        {16, 100, 255, 255}, {16, 100, 155, 100}, {16, 10, 0, 0},
        {17, 255, 100, 255}, {17, 155, 100, 155},
        {18, 100, 0, 0}, {18, 155, 100, 155}, {18, 0, 1, 0},
        {19, 0, 100, 0}, {19, 100, 155, 155},
        {20, 100, 100, 44}, {20, 0, 100, 0}, {20, 200, 200, 255},
        {21, 0xF0, 0x3C, 0xCC},
    };
    for (const BlendCase& c : cases) {
        EXPECT_EQ(blendResult(c.mode, c.d, c.s), c.expected) << "mode " << c.mode << " d " << c.d << " s " << c.s;
    }
}

TEST(BlendResult, StaysWithinByteRangeForEveryModeAndInput) {
    for (int mode = 0; mode < blendModeCount; ++mode) {
        // Steps of 3 and 5 both divide 255, so the grid includes 0 and 255 on each side while
        // trying only 86 x 52 pairs per mode.
        for (int d = 0; d < 256; d += 3) {
            for (int s = 0; s < 256; s += 5) {
                const int r = blendResult(mode, d, s);
                ASSERT_GE(r, 0) << mode << " " << d << " " << s;
                ASSERT_LE(r, 255) << mode << " " << d << " " << s;
            }
        }
    }
}

struct MixCase {
    int result, d, amount, expected;
};

// The weights are amount and 255 - amount, which add up to 255 while the shift divides by 256.
// That is why even the two ends of the range lose a step.
TEST(MixChannel, DividesBy256) {
    const MixCase cases[] = {
        {255, 0, 255, 254},   // a full-opacity 255 is stored as 254
        {128, 0, 255, 127},
        {0, 255, 0, 254},     // amount 0 still darkens: 255 -> 254
        {0, 1, 0, 0},
        {200, 100, 128, 149}, // (200*128 + 100*127) >> 8
    };
    for (const MixCase& c : cases) {
        EXPECT_EQ(mixChannel(c.result, c.d, c.amount), c.expected) << c.result << " " << c.d << " " << c.amount;
    }
}

ColorImage imageOf(std::initializer_list<Color> colors) {
    // The constructor takes base-2 logarithms of the sides. Pass at most four colours, because the
    // loop below does not check the index against the cell count.
    ColorImage image(2, 0);  // 4 x 1
    size_t i = 0;
    for (const Color& c : colors) image.cells[i++] = c;
    return image;
}

TEST(Composite, MixesEveryChannelWithTheModeAndAmount) {
    const ColorImage source = imageOf({{255, 128, 0}, {10, 20, 30}, {255, 255, 255}, {0, 0, 1}});
    ColorImage dest = imageOf({{0, 0, 0}, {255, 255, 255}, {200, 100, 255}, {7, 0, 0}});
    // At amount 255 the old destination has weight 0, so the white second cell leaves no trace: 10
    // * 255 >> 8 = 9.
    composite(source, 0, 255, dest);  // Normal: floor(255 * s / 256)
    EXPECT_EQ(dest.cells[0], (Color{254, 127, 0}));
    EXPECT_EQ(dest.cells[1], (Color{9, 19, 29}));

    // Multiply by a white source twice floors: 255 becomes 253.
    ColorImage white = imageOf({{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}});
    ColorImage picture = imageOf({{255, 128, 0}, {1, 2, 3}, {100, 200, 254}, {64, 32, 16}});
    // The first floor is in the mode, the second in the mix: 128 * 255 >> 8 = 127, then 127 * 255
    // >> 8 = 126.
    composite(white, 3, 255, picture);
    EXPECT_EQ(picture.cells[0], (Color{253, 126, 0}));
    EXPECT_EQ(picture.cells[1], (Color{0, 0, 1}));
    EXPECT_EQ(picture.cells[2], (Color{98, 198, 252}));
}

TEST(Composite, ModesFrom22UpLeaveTheDestinationUnchanged) {
    const ColorImage source = imageOf({{255, 128, 0}, {10, 20, 30}, {255, 255, 255}, {0, 0, 1}});
    const ColorImage original = imageOf({{1, 2, 3}, {255, 255, 255}, {200, 100, 255}, {7, 0, 0}});
    for (int mode : {22, 23, 100, 255}) {
        ColorImage dest = original;
        composite(source, static_cast<uint8_t>(mode), 255, dest);
        EXPECT_EQ(dest.cells, original.cells) << "mode " << mode;
        // Amount 0 is a case of its own: had the mix run, it would have turned the 255 channels
        // into 254. These modes must skip the mix altogether.
        composite(source, static_cast<uint8_t>(mode), 0, dest);
        EXPECT_EQ(dest.cells, original.cells) << "mode " << mode << " amount 0";
    }
}

// Source and destination are the same object, so each cell must depend on no cell but itself. A
// channel x becomes x * 255 >> 8, which is x - 1 for 1 to 255 and 0 for 0.
TEST(Composite, BlendingAnImageWithItselfDarkensByOneStepIn256) {
    ColorImage image = imageOf({{255, 128, 1}, {0, 2, 100}, {200, 201, 202}, {3, 4, 5}});
    composite(image, 0, 255, image);
    EXPECT_EQ(image.cells[0], (Color{254, 127, 0}));
    EXPECT_EQ(image.cells[1], (Color{0, 1, 99}));
    EXPECT_EQ(image.cells[2], (Color{199, 200, 201}));
}

TEST(Composite, MismatchedSizesAreLeftAlone) {
    // 8 x 1 against the destination's 4 x 1.
    const ColorImage source(3, 0);
    ColorImage dest = imageOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    const ColorImage before = dest;
    composite(source, 0, 255, dest);
    EXPECT_EQ(dest.cells, before.cells);
}

}  // namespace
}  // namespace vesk
