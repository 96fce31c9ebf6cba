// The code-built sprite textures and the Texture record itself.
#include "texgen/base_textures.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Checks chosen pixels of the three sprite textures against values worked out by hand, then the
// construction and allocation rules of Texture. The fixture computes the textures in memory, and
// pixelAt finds a pixel in the row-major array, so column 1 of row 2 in a 128-wide texture is
// element 257. The cases sit mostly on both sides of a band's edge, where a change in rounding
// shows first.
uint32_t pixelAt(const Texture& texture, int column, int row) { return texture.pixels[row * texture.width + column]; }

struct PixelCase {
    int column, row;
    uint32_t expected;
};

class BaseTexturesTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the textures are computed afresh and
    // no test sees another's changes.
    BaseTextures textures = computeBaseTextures();
};

TEST_F(BaseTexturesTest, AreThree128SquareTexturesWithoutGLNames) {
    for (const Texture* t : {textures.glow.get(), textures.bandedDisc.get(), textures.ring.get()}) {
        ASSERT_NE(t->pixels, nullptr);
        EXPECT_EQ(t->width, 128);
        EXPECT_EQ(t->height, 128);
        EXPECT_EQ(t->glName, 0u);
    }
}

// Brightness is 12000 / (squared distance from (64, 64) + 1), capped at 255, and the same byte
// fills all four channels: 33 is 0x21, hence 0x21212121. The cases at 19 and 20 pixels enclose the
// cut-off, since 33 is kept and 29 becomes 0.
TEST_F(BaseTexturesTest, GlowIsAGreyBlobWhoseAlphaIsItsBrightness) {
    const PixelCase cases[] = {
        {64, 64, 0xFFFFFFFF},       // centre
        {64 + 6, 64 + 3, 0xFFFFFFFF},  // x^2 + y^2 = 45: 12000 / 46 = 260, capped
        {64 + 19, 64, 0x21212121},  // 12000 / 362 = 33 survives
        {64 + 20, 64, 0},           // 12000 / 401 = 29 is cut to 0
        {64, 64 - 10, 0x76767676},  // 12000 / 101 = 118
        {0, 0, 0},
        {127, 127, 0},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(pixelAt(*textures.glow, c.column, c.row), c.expected) << c.column << "," << c.row;
    }
}

// The pairs at distances 4 and 5, 19 and 20, and 59 and 60 pin three band edges exactly.
TEST_F(BaseTexturesTest, BandedDiscBandsByTruncatedDistanceModulo90) {
    const PixelCase cases[] = {
        {64, 64, 0x66CCCCCC},       // d = 0
        {64 + 4, 64 + 2, 0x66CCCCCC},  // d = 4.47 -> 4
        {64 + 5, 64, 0x55999999},
        {64, 64 + 19, 0x55999999},
        {64 - 20, 64, 0x44777777},
        {64 + 35, 64, 0x33555555},
        {64, 64 - 45, 0x22333333},
        {64 + 59, 64, 0x11222221},
        {64 - 60, 64, 0},
        {0, 0, 0x66CCCCCC},         // the corner is at distance 90.5 -> 90: the centre colour again
        {1, 0, 0},                  // 89.8 -> 89
        {0, 1, 0},
        {127, 127, 0},              // 89.1
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(pixelAt(*textures.bandedDisc, c.column, c.row), c.expected) << c.column << "," << c.row;
    }
}

// Measured from (96, 96), the cases give nothing up to 16, the dim colour at 17 and 21, the bright
// one at 22 and 26, dim again at 27 and 31, and nothing at 32. A reach of 31 gives columns and
// rows 96 - 31 = 65 to 96 + 31 = 127, the box scanned at the end.
TEST_F(BaseTexturesTest, RingLiesAroundTheLowerRightCentre) {
    const PixelCase cases[] = {
        {96, 96, 0},         {96 + 16, 96, 0},          {96 + 17, 96, 0x11222221}, {96, 96 - 21, 0x11222221},
        {96 + 22, 96, 0x66CCCCCC}, {96 - 26, 96, 0x66CCCCCC}, {96, 96 + 27, 0x11222221}, {96 - 31, 96, 0x11222221},
        {96 - 32, 96, 0},    {64, 64, 0},               {0, 0, 0},
    };
    for (const PixelCase& c : cases) {
        EXPECT_EQ(pixelAt(*textures.ring, c.column, c.row), c.expected) << c.column << "," << c.row;
    }
    // Nothing of the ring outside columns and rows 65..127.
    for (int r = 0; r < 128; ++r) {
        for (int c = 0; c < 128; ++c) {
            if (c < 65 || r < 65) {
                ASSERT_EQ(pixelAt(*textures.ring, c, r), 0u) << c << "," << r;
            }
        }
    }
}

TEST(TextureRecord, ConstructorsAndAllocate) {
    const Texture empty;
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.pixels, nullptr);

    const Texture black(4, 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(black.pixels[i], opaqueBlack);

    const uint32_t source[4] = {1, 2, 3, 0xDEADBEEF};
    const Texture copy(2, 2, source);
    // The record must hold its own copy, not the caller's array.
    EXPECT_NE(copy.pixels, source);
    EXPECT_EQ(copy.pixels[3], 0xDEADBEEFu);

    Texture allocated;
    allocated.allocate(256, 256);
    ASSERT_NE(allocated.pixels, nullptr);
    EXPECT_EQ(allocated.pixels[256 * 256 - 1], opaqueBlack);
    // A marker value: a second allocate that refilled the same buffer would keep the pointer but
    // lose the 7.
    allocated.pixels[0] = 7;
    const uint32_t* before = allocated.pixels;
    allocated.allocate(128, 128);  // already has pixels: untouched
    EXPECT_EQ(allocated.pixels, before);
    EXPECT_EQ(allocated.width, 256);
    EXPECT_EQ(allocated.pixels[0], 7u);

    Texture sized;
    sized.width = 5;  // a size without pixels also counts as allocated
    sized.allocate(256, 256);
    EXPECT_EQ(sized.pixels, nullptr);
    EXPECT_EQ(sized.width, 5);
}

}  // namespace
}  // namespace vesk
