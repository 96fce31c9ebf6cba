// Map filters: the bilinear sample, the identities of each filter and their exact shifts.
#include "texgen/filters.h"
#include "texgen/generators.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vesk {
namespace {

// Checks the map filters, which change a ByteMap in place, so each test keeps an original and
// filters a copy. Noise from a fixed seed serves as the picture because its irregular cells make a
// shift or a turn visible, and the same seed gives the map to compare with. Expected cells are
// often read with at(), whose coordinates wrap round the 256 x 256 map, as the filters' own
// sampling does. Hand-made maps take over where single values are traced.
ByteMap noiseMap(uint8_t seed) {
    ByteMap map(8, 8);
    noise(map, seed);
    return map;
}

TEST(SampleBilinear, IntegerCoordinatesReturnTheCellAndHalfwayAverages) {
    const ByteMap map = noiseMap(1);
    // The negative pairs check wrapping: -1 is column 255 and -256 is column 0.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{17, 200}, std::pair{255, 255}, std::pair{-1, -1}, std::pair{-256, 3}}) {
        EXPECT_EQ(sampleBilinear(map, static_cast<float>(x), static_cast<float>(y)), map.at(x, y)) << x << "," << y;
    }
    ByteMap ramp(8, 8);
    ramp.setCell(10, 10, 100);
    ramp.setCell(11, 10, 201);
    EXPECT_EQ(sampleBilinear(ramp, 10.5f, 10.0f), 150);  // 150.5 truncates
    // Halfway in both directions each of four cells weighs a quarter: (100 + 201 + 0 + 0) / 4.
    EXPECT_EQ(sampleBilinear(ramp, 10.5f, 9.5f), 75);    // 75.25
    // Between the last and the first column, wrapping.
    ramp.setCell(255, 20, 200);
    ramp.setCell(0, 20, 100);
    // Both calls name the same spot, halfway between column 255 and column 0: (200 + 100) / 2 =
    // 150.
    EXPECT_EQ(sampleBilinear(ramp, 255.5f, 20.0f), 150);
    EXPECT_EQ(sampleBilinear(ramp, -0.5f, 20.0f), 150);
}

TEST(SineDistort, ZeroAmplitudesAndOffsetsKeepTheMapAndOffsetsRollIt) {
    const ByteMap original = noiseMap(2);
    ByteMap same = original;
    // With amplitudes of 0 the sine terms vanish, so the frequencies 13 and 200 must have no
    // effect.
    sineDistort(same, 13, 200, 0, 0, 0, 0);
    EXPECT_EQ(same.cells, original.cells);

    ByteMap rolled = original;
    sineDistort(rolled, 13, 200, 5, 3, 0, 0);  // d = 3 across, c = 5 down
    for (int y = 0; y < 256; ++y) {
        // The filter reads from the shifted place, so the picture itself moves towards lower x and
        // y, and what leaves one edge comes back at the other.
        for (int x = 0; x < 256; ++x) ASSERT_EQ(rolled.at(x, y), original.at(x + 3, y + 5)) << x << "," << y;
    }
}

TEST(SineDistort, RowsShiftBySineOfTheirRow) {
    const ByteMap original = noiseMap(4);
    ByteMap wavy = original;
    sineDistort(wavy, 64, 0, 0, 0, 10, 0);  // a quarter period per row: row 1 moves by ~10 cells
    // Cells are stored row by row, so the first 256 are row 0.
    EXPECT_EQ(std::vector<uint8_t>(wavy.cells.begin(), wavy.cells.begin() + 256),
              std::vector<uint8_t>(original.cells.begin(), original.cells.begin() + 256));  // sin 0 = 0
    EXPECT_NE(wavy.cells, original.cells);
}

TEST(Displace, ZeroAmountKeepsTheMapAndFullWhiteShiftsByMinusOne) {
    const ByteMap original = noiseMap(5);
    ByteMap white(8, 8);
    std::fill(white.cells.begin(), white.cells.end(), uint8_t{255});

    ByteMap same = original;
    displace(same, white, 0);
    EXPECT_EQ(same.cells, original.cells);

    ByteMap shifted = original;
    // On a side of 256 cells, going 255 forward is the same as going 1 back, hence x - 1 and y - 1
    // below.
    displace(shifted, white, 255);  // scale exactly 1: reads (x + 255, y + 255)
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) ASSERT_EQ(shifted.at(x, y), original.at(x - 1, y - 1)) << x << "," << y;
    }
}

TEST(Displace, ASourceOfAnotherSizeLeavesTheMapAlone) {
    const ByteMap original = noiseMap(5);
    ByteMap map = original;
    // The source is 16 x 16, so it has no cell for most places of the 256 x 256 map.
    displace(map, ByteMap(4, 4), 255);
    EXPECT_EQ(map.cells, original.cells);
}

TEST(Twirl, StrengthOf128KeepsTheMapAndOthersTurnOnlyTheDisc) {
    const ByteMap original = noiseMap(6);
    ByteMap same = original;
    twirl(same, 128);
    EXPECT_EQ(same.cells, original.cells);

    // The two extremes, and 127 as the smallest step below the neutral 128, which must already
    // change something.
    for (uint8_t strength : {0, 127, 255}) {
        ByteMap turned = original;
        twirl(turned, strength);
        EXPECT_NE(turned.cells, original.cells) << int(strength);
        // Corners lie outside the disc about (127, 127) of radius 128.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 0}, std::pair{0, 255}, std::pair{255, 255}, std::pair{10, 20}}) {
            EXPECT_EQ(turned.at(x, y), original.at(x, y)) << int(strength) << " at " << x << "," << y;
        }
        // The centre turns about itself.
        EXPECT_EQ(turned.at(127, 127), original.at(127, 127)) << int(strength);
    }
}

TEST(SineMap, FoldsValuesIntoSineRipples) {
    // One row of 256 cells in which cell v holds v, so the index in the checks below is also the
    // input value.
    ByteMap map(8, 0);
    for (int v = 0; v < 256; ++v) map.cells[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    ByteMap once = map;
    // The second argument counts the half waves over the 256 values. With 1 the peak is at 128,
    // and 255 gives sin(pi * 255 / 256) * 255 = 3.1; with 2 the peak moves to 64 and 128 falls on
    // a zero.
    sineMap(once, 1);
    EXPECT_EQ(once.cells[0], 0);
    EXPECT_EQ(once.cells[128], 255);
    EXPECT_EQ(once.cells[64], 180);  // |sin(pi / 4)| * 255 = 180.3
    EXPECT_EQ(once.cells[255], 3);   // falling back toward 0
    ByteMap twice = map;
    sineMap(twice, 2);
    EXPECT_EQ(twice.cells[64], 255);
    EXPECT_EQ(twice.cells[128], 0);
    ByteMap flat = map;
    sineMap(flat, 0);  // an infinite period: all 0
    EXPECT_TRUE(std::all_of(flat.cells.begin(), flat.cells.end(), [](uint8_t v) { return v == 0; }));
}

// The kernel's weights cancel on a flat map, leaving the base of 128 whatever the level.
// Neighbours to the right and lower right add to it, and the upper left one subtracts: a spot of
// 50 gives 178 or 78.
TEST(Emboss, ConstantMapsGive128AndEdgesGiveRelief) {
    for (uint8_t level : {0, 77, 255}) {
        ByteMap map(8, 8);
        std::fill(map.cells.begin(), map.cells.end(), level);
        emboss(map);
        EXPECT_TRUE(std::all_of(map.cells.begin(), map.cells.end(), [](uint8_t v) { return v == 128; })) << int(level);
    }
    ByteMap spot(8, 8);
    spot.setCell(0, 0, 50);
    emboss(spot);
    EXPECT_EQ(spot.at(-1, 0), 178);   // the spot is its right neighbour
    EXPECT_EQ(spot.at(-1, -1), 178);  // and its lower right, across both edges
    EXPECT_EQ(spot.at(1, 1), 78);     // its upper left
    EXPECT_EQ(spot.at(0, 0), 128);    // the spot itself is not in its own kernel
    ByteMap bright(8, 8);
    bright.setCell(5, 5, 255);
    bright.setCell(6, 5, 255);
    // One white neighbour is enough to leave the byte range: 128 + 255 = 383 would wrap to 127 if
    // it were not clamped.
    emboss(bright);
    EXPECT_EQ(bright.at(4, 5), 255);  // 128 + 510 clamps
    EXPECT_EQ(bright.at(6, 6), 0);    // 128 - 510 clamps
}

TEST(Tile, HalvingGivesFourQuartersOfBlockAverages) {
    const ByteMap original = noiseMap(8);
    ByteMap tiled = original;
    // The factors are powers of two: 1 means two copies per side, each cell averaging a 2 x 2
    // block, and 0 means one copy, the map itself.
    tile(tiled, 1, 1);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Summed as int and divided once, so the average is truncated a single time; rounding
            // in stages could differ by one.
            const int sum = original.at(2 * x, 2 * y) + original.at(2 * x + 1, 2 * y) + original.at(2 * x, 2 * y + 1) +
                            original.at(2 * x + 1, 2 * y + 1);
            ASSERT_EQ(tiled.at(x, y), sum / 4) << x << "," << y;
            ASSERT_EQ(tiled.at(x + 128, y), tiled.at(x, y));
            ASSERT_EQ(tiled.at(x, y + 128), tiled.at(x, y));
            ASSERT_EQ(tiled.at(x + 128, y + 128), tiled.at(x, y));
        }
    }
    ByteMap same = original;
    tile(same, 0, 0);
    EXPECT_EQ(same.cells, original.cells);
}

TEST(Tile, FactorsBeyondTheMapClampToOneBlockPerSide) {
    const ByteMap original = noiseMap(9);
    long sum = 0;
    for (uint8_t v : original.cells) sum += v;
    ByteMap whole = original;
    // 15 is held to 8, since 2^8 = 256 is the whole side. The one block is then the entire map of
    // 65536 cells.
    tile(whole, 15, 15);
    const auto average = static_cast<uint8_t>(sum / 65536);
    EXPECT_TRUE(std::all_of(whole.cells.begin(), whole.cells.end(), [&](uint8_t v) { return v == average; }));

    ByteMap rows = original;
    // The first factor works across and the second down, so 12 is held to 8 along the row while
    // the rows stay apart.
    tile(rows, 12, 0);  // each row becomes its own average
    for (int y : {0, 100, 255}) {
        int rowSum = 0;
        for (int x = 0; x < 256; ++x) rowSum += original.at(x, y);
        for (int x : {0, 128, 255}) EXPECT_EQ(rows.at(x, y), rowSum / 256) << x << "," << y;
    }
}

}  // namespace
}  // namespace vesk
