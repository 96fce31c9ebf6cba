// The analyser on synthetic frame sequences, each at the edge of one threshold: 3 and 4 flashes a
// second, a change just under and over 0.1, a darker state of 0.79 and 0.81, an area just under and
// over a quarter of the 10-degree field, saturated and unsaturated red, a red change just under and
// over 20. Every sequence runs two seconds at 60 frames a second; the figures are the most any
// one-second window found.
#include "flash/flash_analyser.h"

#include "flash/light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vesk::flash {
namespace {

constexpr int kFps = 60;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0};
constexpr Rgb grey(uint8_t v) { return {v, v, v}; }

float luminanceOf(Rgb c) { return relativeLuminance(linearFromSrgb8(c.r, c.g, c.b)); }

// Pixels first..first+count-1 (row by row) show a, then b, switching 2 * hz times a second; a
// checkerboard region swaps a and b between neighbouring pixels.
struct Region {
    int first, count;
    Rgb a, b;
    double hz;
    bool opposite = false;  // starts on b
    bool checkerboard = false;
};

struct Maxima {
    int flashes = 0, redFlashes = 0;
};

// Runs `frames` frames painted by `paint` (over black) and keeps the largest window figures.
Maxima analyse(int width, int height, int cellSide, int frames, const std::function<void(int, std::vector<uint8_t>*)>& paint) {
    FlashAnalyser analyser(FlashAnalyserSetup{width, height, kFps, cellSide});
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    Maxima most;
    for (int f = 0; f < frames; ++f) {
        std::fill(rgba.begin(), rgba.end(), uint8_t{0});
        paint(f, &rgba);
        const FrameFlashes result = analyser.addFrame(rgba.data());
        most.flashes = std::max(most.flashes, result.flashes);
        most.redFlashes = std::max(most.redFlashes, result.redFlashes);
    }
    return most;
}

void paintRegion(const Region& region, int frame, int width, std::vector<uint8_t>* rgba) {
    const bool phase = (static_cast<int>(std::floor(2 * region.hz * frame / kFps)) % 2 == 1) != region.opposite;
    for (int i = region.first; i < region.first + region.count; ++i) {
        const bool odd = region.checkerboard && ((i % width + i / width) % 2 == 1);
        const Rgb c = phase != odd ? region.b : region.a;
        uint8_t* p = &(*rgba)[static_cast<size_t>(i) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 255;
    }
}

struct Case {
    const char* name;
    int width, height, cellSide;
    std::vector<Region> regions;
    int flashes, redFlashes;
};

constexpr int kAll = 64 * 48;

TEST(FlashAnalyserTest, SequencesAtTheEdgeOfEachThreshold) {
    const Case cases[] = {
        // How many a second.
        {"black and white, 3 a second", 64, 48, 0, {{0, kAll, kBlack, kWhite, 3}}, 3, 0},
        {"black and white, 4 a second", 64, 48, 0, {{0, kAll, kBlack, kWhite, 4}}, 4, 0},
        // How large a change.
        {"greys 0.15 apart, 4 a second", 64, 48, 0, {{0, kAll, grey(124), grey(160), 4}}, 4, 0},
        {"greys 0.104 apart", 64, 48, 0, {{0, kAll, grey(124), grey(150), 4}}, 4, 0},
        {"greys 0.095 apart", 64, 48, 0, {{0, kAll, grey(124), grey(148), 4}}, 0, 0},
        // How dark the darker state.
        {"white and a darker state of 0.79", 64, 48, 0, {{0, kAll, kWhite, grey(230), 4}}, 4, 0},
        {"white and a darker state of 0.81", 64, 48, 0, {{0, kAll, kWhite, grey(233), 4}}, 0, 0},
        // How large an area: a quarter field is 85.25 pixels at 64x48 and 1364 at 256x192.
        {"85 pixels", 64, 48, 0, {{0, 85, kBlack, kWhite, 4}}, 0, 0},
        {"86 pixels", 64, 48, 0, {{0, 86, kBlack, kWhite, 4}}, 4, 0},
        {"1363 pixels of 256x192", 256, 192, 0, {{0, 1363, kBlack, kWhite, 4}}, 0, 0},
        {"1364 pixels of 256x192", 256, 192, 0, {{0, 1364, kBlack, kWhite, 4}}, 4, 0},
        {"two areas of 50 pixels in opposite phase flash together",
         64, 48, 0, {{0, 50, kBlack, kWhite, 4}, {1000, 50, kBlack, kWhite, 4, true}}, 4, 0},
        // Fine patterns: cells finer than the pattern see it flash, cells coarser see a steady grey.
        {"a one-pixel checkerboard inverting, cells of one pixel", 64, 48, 1, {{0, kAll, kBlack, kWhite, 4, false, true}}, 4, 0},
        {"the same, cells of four pixels", 64, 48, 4, {{0, kAll, kBlack, kWhite, 4, false, true}}, 0, 0},
        // Red: against a grey of the same luminance, so that only the red measure changes.
        {"saturated red and a grey as light", 64, 48, 0, {{0, kAll, kRed, grey(128), 4}}, 0, 4},
        {"red at an R share of 0.81 and a grey as light", 64, 48, 0, {{0, kAll, {255, 96, 96}, grey(150), 4}}, 0, 4},
        {"red at an R share of 0.79 and a grey as light", 64, 48, 0, {{0, kAll, {255, 101, 101}, grey(152), 4}}, 0, 0},
        {"saturated reds 19.6 apart in the red measure", 64, 48, 0, {{0, kAll, kRed, {248, 0, 0}, 4}}, 0, 0},
        {"saturated reds 22.4 apart", 64, 48, 0, {{0, kAll, kRed, {247, 0, 0}, 4}}, 0, 4},
        {"red and black, 3 a second: both kinds", 64, 48, 0, {{0, kAll, kRed, kBlack, 3}}, 3, 3},
    };
    for (const Case& c : cases) {
        const Maxima most = analyse(c.width, c.height, c.cellSide, 2 * kFps, [&](int f, std::vector<uint8_t>* rgba) {
            for (const Region& region : c.regions) paintRegion(region, f, c.width, rgba);
        });
        EXPECT_EQ(most.flashes, c.flashes) << c.name;
        EXPECT_EQ(most.redFlashes, c.redFlashes) << c.name;
    }
}

// The colours above sit where the case names put them.
TEST(FlashAnalyserTest, TheCasesColoursAreWhereTheirNamesSay) {
    EXPECT_NEAR(luminanceOf(grey(160)) - luminanceOf(grey(124)), 0.15, 0.005);
    EXPECT_GT(luminanceOf(grey(150)) - luminanceOf(grey(124)), 0.1);
    EXPECT_LT(luminanceOf(grey(148)) - luminanceOf(grey(124)), 0.1);
    EXPECT_NEAR(luminanceOf(grey(230)), 0.79, 0.005);
    EXPECT_NEAR(luminanceOf(grey(233)), 0.81, 0.005);
    for (const auto& [red, greyLevel] : {std::pair<Rgb, uint8_t>{kRed, 128}, {{255, 96, 96}, 150}, {{255, 101, 101}, 152}})
        EXPECT_LT(std::fabs(luminanceOf(red) - luminanceOf(grey(greyLevel))), 0.005) << int(red.g);
    EXPECT_NEAR(redMeasure(linearFromSrgb8(255, 0, 0)) - redMeasure(linearFromSrgb8(248, 0, 0)), 19.6, 0.05);
    EXPECT_NEAR(redMeasure(linearFromSrgb8(255, 0, 0)) - redMeasure(linearFromSrgb8(247, 0, 0)), 22.4, 0.05);
    EXPECT_LT(luminanceOf(kRed) - luminanceOf({247, 0, 0}), 0.1);
    EXPECT_NEAR(flashingAreaPixels(64, 48), 85.25, 1e-9);
    EXPECT_NEAR(flashingAreaPixels(256, 192), 1364.0, 1e-9);
    EXPECT_NEAR(flashingAreaPixels(1024, 768), 21824.0, 1e-9);
}

// The nearest 8-bit grey to a relative luminance.
uint8_t greyFor(double luminance) {
    int best = 0;
    for (int v = 1; v < 256; ++v)
        if (std::fabs(linearFromSrgb8(static_cast<uint8_t>(v)) - luminance) <
            std::fabs(linearFromSrgb8(static_cast<uint8_t>(best)) - luminance))
            best = v;
    return static_cast<uint8_t>(best);
}

TEST(FlashAnalyserTest, ChangesAreMeasuredPeakToTroughNotFrameToFrame) {
    // A triangle wave between luminance 0.2 and 0.35, four cycles a second: no frame differs from the
    // one before by as much as 0.1, every peak from its trough by 0.15.
    float largestStep = 0, last = -1;
    const Maxima most = analyse(64, 48, 0, 2 * kFps, [&](int f, std::vector<uint8_t>* rgba) {
        const double cycle = std::fmod(4.0 * f / kFps, 1.0);
        const double luminance = 0.2 + 0.15 * (cycle < 0.5 ? 2 * cycle : 2 - 2 * cycle);
        const uint8_t v = greyFor(luminance);
        const float now = linearFromSrgb8(v);
        if (last >= 0) largestStep = std::max(largestStep, std::fabs(now - last));
        last = now;
        for (size_t i = 0; i < rgba->size(); ++i) (*rgba)[i] = v;
    });
    EXPECT_LT(largestStep, 0.1f);
    EXPECT_EQ(most.flashes, 4);
}

TEST(FlashAnalyserTest, CellsAverageTheirPixelsAndEdgeCellsAreSmaller) {
    const CellGrid grid = makeCellGrid(10, 7, 4);
    EXPECT_EQ(grid.columns, 3);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.cellPixels, (std::vector<uint32_t>{16, 16, 8, 12, 12, 6}));
    // The right-hand column white, the rest black: the edge cells are wholly white, the others black.
    std::vector<uint8_t> rgba(10 * 7 * 4, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 8; x < 10; ++x)
            for (int c = 0; c < 3; ++c) rgba[(static_cast<size_t>(y) * 10 + x) * 4 + c] = 255;
    CellLight light;
    measureCells(grid, rgba.data(), &light);
    EXPECT_EQ(light.luminance, (std::vector<float>{0, 0, 1, 0, 0, 1}));

    EXPECT_EQ(defaultCellSide(256, 192), 1);
    EXPECT_EQ(defaultCellSide(640, 480), 2);
    EXPECT_EQ(defaultCellSide(1024, 768), 3);
    EXPECT_EQ(defaultCellSide(1920, 1080), 5);
}


// Every cell side the means are specialised for and one they are not, with edge cells: each cell's
// mean equals its pixels' linear mean, the same pixels with red and blue bytes swapped read as BGRA
// give the same means to the last bit, and so do the rows taken in two parts (as threads share them).
TEST(FlashAnalyserTest, CellMeansAreTheLinearMeansInEitherByteOrder) {
    struct Case {
        int width, height, side;
    };
    for (const Case& c : {Case{7, 5, 1}, Case{11, 7, 2}, Case{14, 10, 3}, Case{10, 7, 4}, Case{23, 12, 5}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " side " << c.side);
        const CellGrid grid = makeCellGrid(c.width, c.height, c.side);
        std::vector<uint8_t> rgba(static_cast<size_t>(c.width) * c.height * 4), bgra(rgba.size());
        uint32_t state = 12345;
        for (uint8_t& byte : rgba) byte = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            bgra[i] = rgba[i + 2];
            bgra[i + 1] = rgba[i + 1];
            bgra[i + 2] = rgba[i];
            bgra[i + 3] = rgba[i + 3];
        }
        std::vector<LinearRgb> fromRgba(static_cast<size_t>(grid.cellCount())), fromBgra(fromRgba.size()),
            inParts(fromRgba.size());
        meanCellColours(grid, rgba.data(), PixelOrder::Rgba, fromRgba.data());
        meanCellColours(grid, bgra.data(), PixelOrder::Bgra, fromBgra.data());
        const int middle = grid.rows / 2;
        meanCellColours(grid, bgra.data(), PixelOrder::Bgra, inParts.data(), middle, grid.rows);
        meanCellColours(grid, bgra.data(), PixelOrder::Bgra, inParts.data(), 0, middle);
        for (int cell = 0; cell < grid.cellCount(); ++cell) {
            const int cx = cell % grid.columns, cy = cell / grid.columns;
            double sum[3] = {0, 0, 0};
            int pixels = 0;
            for (int y = cy * c.side; y < std::min(c.height, (cy + 1) * c.side); ++y)
                for (int x = cx * c.side; x < std::min(c.width, (cx + 1) * c.side); ++x, ++pixels)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += linearFromSrgb8(rgba[(static_cast<size_t>(y) * c.width + x) * 4 + k]);
            const LinearRgb& mean = fromRgba[static_cast<size_t>(cell)];
            EXPECT_NEAR(mean.r, sum[0] / pixels, 1e-6) << "cell " << cell;
            EXPECT_NEAR(mean.g, sum[1] / pixels, 1e-6) << "cell " << cell;
            EXPECT_NEAR(mean.b, sum[2] / pixels, 1e-6) << "cell " << cell;
            const LinearRgb& swapped = fromBgra[static_cast<size_t>(cell)];
            EXPECT_TRUE(swapped.r == mean.r && swapped.g == mean.g && swapped.b == mean.b) << "cell " << cell;
            const LinearRgb& part = inParts[static_cast<size_t>(cell)];
            EXPECT_TRUE(part.r == mean.r && part.g == mean.g && part.b == mean.b) << "cell " << cell << ", in parts";
        }
    }
}

}  // namespace
}  // namespace vesk::flash
