// The reversal limiter split across threads decides exactly as on one: the same holds, outputs and
// held shares on every frame of a picture whose cells flicker at rates of their own. Also run under
// ThreadSanitizer, where a share of the work touching another's cells, or a frame's second half
// starting before the first is done, would show as a race.
#include "flash/reversal_limiter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vesk::flash {
namespace {

constexpr int kWidth = 96, kHeight = 72, kFps = 60;  // one-pixel cells, many chunks of rows

// Cell c flickers between a dark and a light state (red in a band of rows) at 2 to 13 switches a
// second, by its own column and row, so that some areas need holding, some do not, and which
// changes from frame to frame.
void paint(int frame, std::vector<LinearRgb>* cells) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int switchesPerSecond = 2 + (x / 8 + y / 6) % 12;
            const bool light = (frame * switchesPerSecond / kFps) % 2 == 1;
            const bool red = y >= 30 && y < 45;
            const LinearRgb dark{0.02f, 0.02f, 0.02f}, white{0.9f, 0.9f, 0.9f}, saturated{0.9f, 0.0f, 0.02f};
            (*cells)[static_cast<size_t>(y * kWidth + x)] = light ? (red ? saturated : white) : dark;
        }
}

TEST(LimiterThreadsTest, SplitAcrossThreadsDecidesExactlyAsOnOne) {
    const CellGrid grid = makeCellGrid(kWidth, kHeight, 1);
    const size_t cells = static_cast<size_t>(grid.cellCount());
    struct Run {
        std::unique_ptr<ReversalLimiter> limiter;
        std::vector<CellHold> hold;
    };
    std::vector<Run> runs;
    for (const int threads : {1, 2, 3}) {
        ReversalLimiterSetup setup{grid};
        setup.threads = threads;
        runs.push_back(Run{std::make_unique<ReversalLimiter>(setup), std::vector<CellHold>(cells)});
    }
    std::vector<LinearRgb> candidate(cells);
    int heldFrames = 0;
    uint32_t fewestHeld = ~0u, mostHeld = 0;
    for (int f = 0; f < 3 * kFps; ++f) {
        paint(f, &candidate);
        const double nowMs = f * 1000.0 / kFps;
        const LimiterFrame one = runs[0].limiter->limit(candidate.data(), runs[0].hold.data(), nowMs);
        for (size_t r = 1; r < runs.size(); ++r) {
            SCOPED_TRACE(testing::Message() << "frame " << f << ", " << r + 1 << " threads");
            const LimiterFrame split = runs[r].limiter->limit(candidate.data(), runs[r].hold.data(), nowMs);
            ASSERT_EQ(split.heldCells, one.heldCells);
            ASSERT_EQ(split.heldShare, one.heldShare);
            ASSERT_EQ(std::memcmp(runs[r].hold.data(), runs[0].hold.data(), cells * sizeof(CellHold)), 0);
            ASSERT_EQ(std::memcmp(runs[r].limiter->output().data(), runs[0].limiter->output().data(),
                                  cells * sizeof(LinearRgb)),
                      0);
        }
        if (one.heldCells) {
            ++heldFrames;
            fewestHeld = std::min(fewestHeld, one.heldCells);
            mostHeld = std::max(mostHeld, one.heldCells);
        }
    }
    // The comparison meant something: cells were held, more on some frames than on others.
    EXPECT_GT(heldFrames, kFps);
    EXPECT_LT(fewestHeld, mostHeld);
}

}  // namespace
}  // namespace vesk::flash
