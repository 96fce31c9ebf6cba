// Map generators: the generator's first values and draw order, the cubic segment's precision,
// and the identities of each generator.
#include "texgen/generators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vesk {
namespace {

ByteMap map256() { return ByteMap(8, 8); }

TEST(Noise, DrawsTheGeneratorsBytesRowByRow) {
    ByteMap map = map256();
    noise(map, 0);
    // s = 2531011 = 0x269EC3 after the first step: bits 16..23 are 0x26.
    const uint8_t first[] = {0x26, 0x27, 0xF6, 0x85, 0x97, 0x15};
    for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(map.cells[i], first[i]) << "cell " << i;

    ByteMap other = map256();
    noise(other, 3);
    EXPECT_NE(map.cells, other.cells);
    ByteMap again = map256();
    noise(again, 3);
    EXPECT_EQ(other.cells, again.cells);
}

TEST(TextureRandom, BulkDrawsMatchSingleDrawsAndEndInTheSameState) {
    for (size_t count : {0, 1, 3, 4, 5, 8, 17, 1000}) {
        TextureRandom single{77};
        TextureRandom bulk{77};
        std::vector<uint8_t> expected(count), drawn(count);
        for (uint8_t& v : expected) v = single.nextByte();
        bulk.nextBytes(drawn.data(), count);
        EXPECT_EQ(drawn, expected) << count;
        EXPECT_EQ(bulk.state, single.state) << count;
    }
}

struct CubicCase {
    float p0, p1, p2, p3;
    int steps, step;
    int expected;
};

TEST(CubicSegment, PassesThroughP1AndTruncatesAndClamps) {
    const CubicCase cases[] = {
        {0, 0, 255, 255, 4, 0, 0},      {0, 0, 255, 255, 4, 1, 63},     // 63.75 truncates
        {0, 0, 255, 255, 4, 2, 127},    {0, 0, 255, 255, 4, 3, 191},
        {0, 100, 100, 0, 2, 1, 125},    {255, 0, 255, 0, 2, 1, 127},
        {0, 255, 255, 0, 2, 1, 255},    // overshoot 318.75 clamps
        {255, 0, 0, 255, 2, 1, 0},      // undershoot -63.75 clamps
        {77, 77, 77, 77, 64, 33, 77},   {10, 200, 30, 40, 16, 0, 200},
    };
    for (const CubicCase& c : cases) {
        const CubicSegment segment(c.p0, c.p1, c.p2, c.p3, c.steps);
        EXPECT_EQ(segment.valueAt(c.step), c.expected)
            << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " step " << c.step << "/" << c.steps;
    }
}

TEST(ValueNoise, FinestGridDrawsEveryCellColumnByColumn) {
    ByteMap value = map256();
    valueNoise(value, 9, 15, 15);
    ByteMap rows = map256();
    noise(rows, 9);
    // The same draws, in column order instead of row order: the transposed Noise field.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) ASSERT_EQ(value.at(x, y), rows.at(y, x)) << x << "," << y;
    }
}

TEST(ValueNoise, CoarsestGridIsASmoothPeriodThroughFourControlPoints) {
    ByteMap map = map256();
    valueNoise(map, 0, 0, 0);
    // Control points at 0 and 128, drawn down the first control column, then the second.
    EXPECT_EQ(map.at(0, 0), 0x26);
    EXPECT_EQ(map.at(0, 128), 0x27);
    EXPECT_EQ(map.at(128, 0), 0xF6);
    EXPECT_EQ(map.at(128, 128), 0x85);
    // Smooth everywhere, also across the wrapped edges.
    int largestStep = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            largestStep = std::max(largestStep, std::abs(map.at(x, y) - map.at(x + 1, y)));
            largestStep = std::max(largestStep, std::abs(map.at(x, y) - map.at(x, y + 1)));
        }
    }
    EXPECT_LE(largestStep, 6);
    EXPECT_GT(largestStep, 0);
}

TEST(SinePlasma, ZeroFrequenciesGiveTheConstantOfThePhases) {
    struct Case {
        uint8_t c, d;
        int expected;
    };
    for (const Case& k : {Case{0, 0, 128}, Case{1, 2, 239}, Case{4, 5, 19}}) {
        ByteMap map = map256();
        sinePlasma(map, 0, 0, k.c, k.d);
        EXPECT_TRUE(std::all_of(map.cells.begin(), map.cells.end(), [&](uint8_t v) { return v == k.expected; }))
            << "phases " << int(k.c) << ", " << int(k.d);
    }
}

TEST(SinePlasma, OnePeriodAcrossTheWidth) {
    ByteMap map = map256();
    sinePlasma(map, 1, 0, 0, 0);
    for (int y : {0, 77, 255}) {
        EXPECT_EQ(map.at(0, y), 128);
        EXPECT_EQ(map.at(64, y), 191);  // sin = 1: 191.5 truncates
        EXPECT_EQ(map.at(192, y), 64);  // sin = -1: 64.5 truncates
    }
}

TEST(Spots, ZeroSizeOrCountLeavesAWhiteField) {
    for (auto [count, size] : {std::pair{0, 5}, std::pair{5, 0}}) {
        ByteMap map = map256();
        map.cells[1000] = 3;
        spots(map, 1, static_cast<uint8_t>(count), static_cast<uint8_t>(size));
        EXPECT_TRUE(std::all_of(map.cells.begin(), map.cells.end(), [](uint8_t v) { return v == 255; }))
            << "count " << count << " size " << size;
    }
}

TEST(Spots, OneConeAtTheDrawnPosition) {
    ByteMap map = map256();
    spots(map, 7, 1, 1);  // a 6 x 6 stamp at the first two 15-bit draws of seed 7: (61, 14)
    EXPECT_EQ(map.at(61 + 3, 14 + 3), 0);     // the stamp's centre
    EXPECT_EQ(map.at(61, 14), 255);           // its corner lies beyond radius 3
    EXPECT_EQ(map.at(61 + 3, 14 + 1), 170);   // two cells above the centre: 2/3 * 255
    int darkened = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            if (map.at(x, y) == 255) continue;
            ++darkened;
            EXPECT_TRUE(x >= 61 && x < 67 && y >= 14 && y < 20) << x << "," << y;
        }
    }
    EXPECT_GT(darkened, 0);
}

TEST(Spots, StampsWrapAroundTheEdges) {
    ByteMap map = map256();
    spots(map, 7, 1, 40);  // a 240-cell cone from (61, 14), centre (181, 134)
    EXPECT_EQ(map.at(181, 134), 0);
    EXPECT_EQ(map.at(10, 134), 180);   // stamp column 205, past the right edge: 85/120 * 255
    EXPECT_EQ(map.at(50, 134), 255);   // stamp column 245 does not exist
    EXPECT_EQ(map.at(181, 14 + 239 - 256), 252);  // the bottom stamp row, wrapped to the top
}

// Stamps larger than the map wrap onto themselves many times; folding them to the map first must
// leave exactly what stamping every cell of every spot leaves (checked against that direct form).
TEST(Spots, FoldedStampEqualsStampingEveryCell) {
    struct Case {
        uint16_t log2Width, log2Height;
        uint8_t seed, count, size;
    };
    const Case cases[] = {{3, 3, 1, 9, 249}, {4, 5, 7, 3, 11}, {6, 6, 200, 20, 255}, {8, 8, 7, 2, 60}, {5, 2, 9, 5, 3}, {3, 4, 4, 6, 2}, {8, 3, 5, 4, 43}};
    for (const Case& c : cases) {
        ByteMap map(c.log2Width, c.log2Height);
        spots(map, c.seed, c.count, c.size);

        ByteMap direct(c.log2Width, c.log2Height);
        std::fill(direct.cells.begin(), direct.cells.end(), uint8_t{255});
        const int d = 6 * c.size;
        const float r = static_cast<float>(d / 2);
        TextureRandom random{c.seed};
        for (int n = 0; n < c.count; ++n) {
            const int x0 = static_cast<int>(random.next15() & direct.widthMask);
            const int y0 = static_cast<int>(random.next15() & direct.heightMask);
            for (int j = 0; j < d; ++j) {
                for (int k = 0; k < d; ++k) {
                    const float dy = (static_cast<float>(j) - r) / r;
                    const float dx = (static_cast<float>(k) - r) / r;
                    const int v = std::min(static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) * 255.0), 255);
                    uint8_t& cell = direct.cells[direct.wrappedIndex(x0 + k, y0 + j)];
                    cell = std::min(cell, static_cast<uint8_t>(v));
                }
            }
        }
        EXPECT_EQ(map.cells, direct.cells) << "size " << int{c.size} << " on " << (1 << c.log2Width) << " x "
                                           << (1 << c.log2Height);
    }
}

TEST(FractalNoise, PreviousContentWeighsOne128th) {
    ByteMap dark = map256();
    ByteMap bright = map256();
    std::fill(bright.cells.begin(), bright.cells.end(), uint8_t{255});
    fractalNoise(dark, 5);
    fractalNoise(bright, 5);
    // 255 halved seven times with floors: the difference ends at 1 or 2 in every cell.
    for (uint32_t i = 0; i < dark.cellCount; ++i) {
        const int difference = bright.cells[i] - dark.cells[i];
        ASSERT_TRUE(difference == 1 || difference == 2) << "cell " << i << " difference " << difference;
    }
    // The coarsest octave weighs most: the picture is smooth, not noise.
    long long totalStep = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) totalStep += std::abs(dark.at(x, y) - dark.at(x + 1, y));
    }
    EXPECT_LT(totalStep / 65536.0, 8.0);
}

}  // namespace
}  // namespace vesk
