// The picture a frame's holds make: every pixel of a held cell blended as its cell's hold says, the
// other cells' pixels left as drawn, the edge cells (smaller than the rest) included, and each cell's mean
// the blend of the means the limiter counts on, up to the 8-bit steps.
#include "flash/held_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace vesk::flash {
namespace {

TEST(HeldPictureTest, HeldCellsAreBlendedPixelByPixelAndTheRestLeftAsDrawn) {
    const CellGrid grid = makeCellGrid(11, 8, 3);  // 4 x 3 cells, the last column and row smaller
    ASSERT_EQ(grid.columns, 4);
    ASSERT_EQ(grid.rows, 3);
    std::mt19937 random(7);
    std::vector<uint8_t> drawn(11 * 8 * 4), previous(drawn.size());
    for (uint8_t& byte : drawn) byte = static_cast<uint8_t>(random());
    for (uint8_t& byte : previous) byte = static_cast<uint8_t>(random());
    std::vector<CellHold> hold(static_cast<size_t>(grid.cellCount()));
    hold[0] = CellHold{90, 0, 0, 0};    // toward white
    hold[3] = CellHold{0, 200, 0, 0};   // toward black, an edge column
    hold[5] = CellHold{0, 0, 255, 0};   // all the way back to the previous output
    hold[10] = CellHold{0, 0, 40, 0};   // a little toward it, in the edge row
    std::vector<uint8_t> shown = drawn;
    blendHeldCells(grid, hold.data(), previous.data(), shown.data(), 0, grid.rows);

    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            const size_t i = (static_cast<size_t>(y) * 11 + static_cast<size_t>(x)) * 4;
            const CellHold& h = hold[static_cast<size_t>(y / 3 * grid.columns + x / 3)];
            const LinearRgb out = heldColour(linearFromSrgb8(drawn[i], drawn[i + 1], drawn[i + 2]),
                                             linearFromSrgb8(previous[i], previous[i + 1], previous[i + 2]), h);
            const uint8_t expected[4] = {srgb8FromLinear(out.r), srgb8FromLinear(out.g), srgb8FromLinear(out.b), drawn[i + 3]};
            for (int k = 0; k < 4; ++k) EXPECT_EQ(shown[i + static_cast<size_t>(k)], expected[k]) << "byte " << k;
            if (!h.held()) {
                for (int k = 0; k < 4; ++k) EXPECT_EQ(shown[i + static_cast<size_t>(k)], drawn[i + static_cast<size_t>(k)]);
            }
        }
    // Full previous: the cell shows its previous output exactly.
    for (int y = 3; y < 6; ++y)
        for (int x = 3; x < 6; ++x)
            for (int k = 0; k < 3; ++k) {
                const size_t i = (static_cast<size_t>(y) * 11 + static_cast<size_t>(x)) * 4 + static_cast<size_t>(k);
                EXPECT_EQ(shown[i], previous[i]);
            }

    // Each held cell's mean is the blend of its means, to within the 8-bit steps.
    std::vector<LinearRgb> drawnMeans(hold.size()), previousMeans(hold.size()), shownMeans(hold.size());
    meanCellColours(grid, drawn.data(), PixelOrder::Rgba, drawnMeans.data());
    meanCellColours(grid, previous.data(), PixelOrder::Rgba, previousMeans.data());
    meanCellColours(grid, shown.data(), PixelOrder::Rgba, shownMeans.data());
    for (size_t c = 0; c < hold.size(); ++c) {
        const LinearRgb blended = heldColour(drawnMeans[c], previousMeans[c], hold[c]);
        EXPECT_NEAR(shownMeans[c].r, blended.r, 0.004f) << "cell " << c;
        EXPECT_NEAR(shownMeans[c].g, blended.g, 0.004f) << "cell " << c;
        EXPECT_NEAR(shownMeans[c].b, blended.b, 0.004f) << "cell " << c;
    }
}

TEST(HeldPictureTest, OnlyTheRowsAskedForAreWritten) {
    const CellGrid grid = makeCellGrid(6, 6, 2);
    std::vector<uint8_t> previous(6 * 6 * 4, 200), shown(previous.size(), 10);
    const std::vector<CellHold> hold(static_cast<size_t>(grid.cellCount()), CellHold{0, 0, 255, 0});  // all the way back
    blendHeldCells(grid, hold.data(), previous.data(), shown.data(), 1, 2);
    for (size_t y = 0; y < 6; ++y)
        EXPECT_EQ(shown[y * 6 * 4], (y == 2 || y == 3) ? 200 : 10) << "pixel row " << y;
}

}  // namespace
}  // namespace vesk::flash
