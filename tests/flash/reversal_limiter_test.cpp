// The reversal limiter on synthetic pictures of one-pixel cells: what it gives back is turned into
// 8-bit pixels and measured by the flash analyser, so "no more than three flashes a second" is
// checked by the same measure that fails the show. Light/dark and red alternations at 3 and 4
// flashes a second, over the whole picture and over areas just under and over the small-area
// allowance, and a steady or slowly changing picture, which must come through untouched.
#include "flash/reversal_limiter.h"

#include "flash/flash_analyser.h"
#include "flash/light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vesk::flash {
namespace {

constexpr int kFps = 60;
constexpr int kWidth = 32, kHeight = 24;  // one-pixel cells; a quarter field is 21.3 pixels

LinearRgb linearOf(uint8_t r, uint8_t g, uint8_t b) { return linearFromSrgb8(r, g, b); }

// Linear light, so that they need no table at static initialisation.
constexpr LinearRgb kBlack{0, 0, 0}, kWhite{1, 1, 1}, kGrey{0.22f, 0.22f, 0.22f}, kDarkGrey{0.02f, 0.02f, 0.02f},
    kRed{1, 0, 0};

struct LimitedRun {
    int flashesIn = 0, redFlashesIn = 0;    // the most in any one-second window, before the limiter
    int flashesOut = 0, redFlashesOut = 0;  // and after
    int heldFrames = 0;                     // frames on which any cell was held
    bool outputEqualsInput = true;          // every cell, every frame
    std::vector<CellHold> lastHold;
};

// `frames` frames of kWidth x kHeight cells painted by `paint`, through the limiter and measured
// before and after.
LimitedRun runLimiter(int frames, const std::function<void(int frame, std::vector<LinearRgb>*)>& paint) {
    const CellGrid grid = makeCellGrid(kWidth, kHeight, 1);
    ReversalLimiter limiter(ReversalLimiterSetup{grid});
    FlashAnalyser before(FlashAnalyserSetup{kWidth, kHeight, kFps, 1}), after(FlashAnalyserSetup{kWidth, kHeight, kFps, 1});
    const size_t cells = static_cast<size_t>(grid.cellCount());
    std::vector<LinearRgb> candidate(cells);
    std::vector<CellHold> hold(cells);
    std::vector<uint8_t> in(cells * 4), out(cells * 4);
    LimitedRun run;
    for (int f = 0; f < frames; ++f) {
        paint(f, &candidate);
        // As the pass reads the frame back: 8-bit sRGB.
        for (LinearRgb& c : candidate) c = onSrgb8Steps(c);
        const LimiterFrame decided = limiter.limit(candidate.data(), hold.data(), f * 1000.0 / kFps);
        if (decided.heldCells) ++run.heldFrames;
        for (size_t c = 0; c < cells; ++c) {
            const LinearRgb& a = candidate[c];
            const LinearRgb& b = limiter.output()[c];
            const uint8_t pixelIn[4] = {srgb8FromLinear(a.r), srgb8FromLinear(a.g), srgb8FromLinear(a.b), 255};
            const uint8_t pixelOut[4] = {srgb8FromLinear(b.r), srgb8FromLinear(b.g), srgb8FromLinear(b.b), 255};
            std::copy(pixelIn, pixelIn + 4, &in[c * 4]);
            std::copy(pixelOut, pixelOut + 4, &out[c * 4]);
            if (a.r != b.r || a.g != b.g || a.b != b.b || hold[c].held()) run.outputEqualsInput = false;
        }
        const FrameFlashes measuredIn = before.addFrame(in.data()), measuredOut = after.addFrame(out.data());
        run.flashesIn = std::max(run.flashesIn, measuredIn.flashes);
        run.redFlashesIn = std::max(run.redFlashesIn, measuredIn.redFlashes);
        run.flashesOut = std::max(run.flashesOut, measuredOut.flashes);
        run.redFlashesOut = std::max(run.redFlashesOut, measuredOut.redFlashes);
    }
    run.lastHold = hold;
    return run;
}

// Cells [first, first + count) alternate between a and b `flashesPerSecond` times a second (two
// switches a flash); the rest stay `rest`.
std::function<void(int, std::vector<LinearRgb>*)> alternation(int first, int count, LinearRgb a, LinearRgb b,
                                                              double flashesPerSecond, LinearRgb rest = kDarkGrey) {
    return [=](int frame, std::vector<LinearRgb>* cells) {
        std::fill(cells->begin(), cells->end(), rest);
        const bool onB = static_cast<int>(std::floor(frame * 2.0 * flashesPerSecond / kFps)) % 2 == 1;
        for (int c = first; c < first + count; ++c) (*cells)[static_cast<size_t>(c)] = onB ? b : a;
    };
}

TEST(ReversalLimiterTest, SteadyAndSlowlyChangingPicturesComeThroughUntouched) {
    struct Case {
        const char* name;
        std::function<void(int, std::vector<LinearRgb>*)> paint;
    };
    const Case cases[] = {
        {"steady grey", [](int, std::vector<LinearRgb>* cells) { std::fill(cells->begin(), cells->end(), kGrey); }},
        {"steady gradient",
         [](int, std::vector<LinearRgb>* cells) {
             for (size_t c = 0; c < cells->size(); ++c) (*cells)[c] = linearOf(static_cast<uint8_t>(c % 256), 90, 200);
         }},
        {"a slow fade, black to white and back over four seconds",
         [](int frame, std::vector<LinearRgb>* cells) {
             const float t = 0.5f - 0.5f * std::cos(frame * 3.14159265f / (2 * kFps));
             std::fill(cells->begin(), cells->end(), LinearRgb{t, t, t});
         }},
        {"colour drifting at one light",
         [](int frame, std::vector<LinearRgb>* cells) {
             const float s = 0.5f + 0.5f * std::sin(frame * 0.7f);  // fast, but luminance stays near 0.2
             std::fill(cells->begin(), cells->end(), LinearRgb{0.2f + 0.1f * s, 0.2f - 0.03f * s, 0.2f + 0.05f * s});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedRun run = runLimiter(4 * kFps, c.paint);
        EXPECT_TRUE(run.outputEqualsInput);
        EXPECT_EQ(run.heldFrames, 0);
        EXPECT_LE(run.flashesOut, 3);
    }
}

TEST(ReversalLimiterTest, HoldsLargeAreasToThreeFlashesASecondAndLeavesThreeAlone) {
    const int all = kWidth * kHeight;
    struct Case {
        const char* name;
        int first, count;
        LinearRgb a, b;
        double flashesPerSecond;
        bool limited;  // whether the limiter must step in
        bool fails;    // whether the alternation fails the thresholds as drawn
    };
    // 21.3 cells make a quarter field, and half that is left alone: 10 cells over budget may flash
    // freely, 11 may not (though they would not fail), 22 fail.
    const Case cases[] = {
        {"whole picture, black/white, 3 a second", 0, all, kBlack, kWhite, 3, false, false},
        {"whole picture, black/white, 4 a second", 0, all, kBlack, kWhite, 4, true, true},
        {"whole picture, black/white, 12 a second", 0, all, kBlack, kWhite, 12, true, true},
        {"whole picture, dark grey/grey, 6 a second", 0, all, kDarkGrey, kGrey, 6, true, true},
        {"whole picture, red/black, 4 a second", 0, all, kBlack, kRed, 4, true, true},
        {"whole picture, red/black, 10 a second", 0, all, kBlack, kRed, 10, true, true},
        {"10 cells, black/white, 10 a second", 100, 10, kBlack, kWhite, 10, false, false},
        {"11 cells, black/white, 10 a second", 100, 11, kBlack, kWhite, 10, true, false},
        {"22 cells, black/white, 10 a second", 100, 22, kBlack, kWhite, 10, true, true},
        {"a quarter of the picture, red/black, 6 a second", 0, all / 4, kBlack, kRed, 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedRun run = runLimiter(4 * kFps, alternation(c.first, c.count, c.a, c.b, c.flashesPerSecond));
        EXPECT_EQ(run.outputEqualsInput, !c.limited);
        EXPECT_EQ(run.heldFrames > 0, c.limited);
        EXPECT_EQ(std::max(run.flashesIn, run.redFlashesIn) > 3, c.fails);
        if (c.limited) {
            EXPECT_LE(run.flashesOut, 3);
            EXPECT_LE(run.redFlashesOut, 3);
            // The budget is spent, not the picture frozen: the alternation still shows, slower.
            if (c.fails) {
                EXPECT_GE(std::max(run.flashesOut, run.redFlashesOut), 2);
            }
        } else {
            EXPECT_EQ(run.flashesOut, run.flashesIn);
            EXPECT_EQ(run.redFlashesOut, run.redFlashesIn);
        }
    }
}

TEST(ReversalLimiterTest, AHeldCellKeepsMostOfThePreviousOutputAndLetsGoAfterASecond) {
    // Four flashes a second over the whole picture, switching on frames 8, 15, 23, 30, 38, 45, 53...:
    // the seventh transition within a second is the first that overruns, so frames before it show
    // as drawn, and the cells are held on it.
    const LimitedRun firstSecondOnly = runLimiter(53, alternation(0, kWidth * kHeight, kBlack, kWhite, 4));
    EXPECT_EQ(firstSecondOnly.heldFrames, 0) << "six transitions fit the budget";
    const LimitedRun overrun = runLimiter(54, alternation(0, kWidth * kHeight, kBlack, kWhite, 4));
    EXPECT_EQ(overrun.heldFrames, 1);
    for (const CellHold& h : overrun.lastHold)
        EXPECT_GT(std::max({h.towardWhite, h.towardBlack, h.towardPrevious}), 200) << "black to white may only move a little";

    // After a quiet second the budget is back: an alternation that pauses passes untouched again.
    const auto bursts = [](int frame, std::vector<LinearRgb>* cells) {
        const int inBurst = frame % (3 * kFps);
        const bool onWhite = inBurst < kFps && (inBurst / 8) % 2 == 1;  // 3.75 flashes a second, one second of three
        std::fill(cells->begin(), cells->end(), onWhite ? kWhite : kBlack);
    };
    const LimitedRun paused = runLimiter(9 * kFps, bursts);
    EXPECT_GT(paused.heldFrames, 0);
    EXPECT_LE(paused.flashesOut, 3);
}

TEST(ReversalLimiterTest, AHeldRiseIsDimmedAndAHeldFallLiftedSoTheNewPictureStillShows) {
    // Four flashes a second between a dark and a mid grey; the seventh transition, on frame 53, is
    // held. Starting dark it is a rise, which the least blend toward black keeps from counting;
    // starting light, a fall, kept by the least blend toward white. Both need less of a blend than
    // going back toward the previous output would.
    const LinearRgb dark{0.05f, 0.05f, 0.05f}, mid{0.5f, 0.5f, 0.5f};
    struct Case {
        const char* name;
        LinearRgb first, second;
        bool towardBlack;
    };
    for (const Case& c : {Case{"a rise", dark, mid, true}, Case{"a fall", mid, dark, false}}) {
        SCOPED_TRACE(c.name);
        const LimitedRun run = runLimiter(54, alternation(0, kWidth * kHeight, c.first, c.second, 4));
        ASSERT_EQ(run.heldFrames, 1);
        const CellHold h = run.lastHold.front();
        EXPECT_EQ(h.towardPrevious, 0);
        EXPECT_EQ(h.towardBlack > 0, c.towardBlack);
        EXPECT_EQ(h.towardWhite > 0, !c.towardBlack);
        // The shown light stays within the least change of the extreme it left.
        const float shown = relativeLuminance(heldColour(c.second, c.first, h));
        EXPECT_LT(std::abs(shown - relativeLuminance(c.first)), kLuminanceChange * kCaution);
    }
}

TEST(ReversalLimiterTest, RandomCutsAndFlickerOfAnyColourComeOutAtThreeFlashesASecondAtMost) {
    // Pictures like the show's at their worst: a cut to new random colours several times a second,
    // reds and oranges among them, with a fine flicker over it, each case from its own seed. As
    // drawn they fail; after the limiter neither count may be over three.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<LinearRgb> base(static_cast<size_t>(kWidth * kHeight));
        const auto paint = [&](int, std::vector<LinearRgb>* cells) {
            if (unit(random) < 0.15f) {  // about nine cuts a second
                const bool reddish = unit(random) < 0.5f;
                for (LinearRgb& c : base) {
                    const float light = unit(random);
                    c = reddish ? LinearRgb{light, light * unit(random) * 0.4f, light * unit(random) * 0.2f}
                                : LinearRgb{unit(random), unit(random), unit(random)};
                }
            }
            for (size_t c = 0; c < cells->size(); ++c) {
                const float flicker = 0.85f + 0.15f * unit(random);
                (*cells)[c] = {base[c].r * flicker, base[c].g * flicker, base[c].b * flicker};
            }
        };
        const LimitedRun run = runLimiter(4 * kFps, paint);
        EXPECT_GT(std::max(run.flashesIn, run.redFlashesIn), 3) << "the case itself must fail";
        EXPECT_LE(run.flashesOut, 3);
        EXPECT_LE(run.redFlashesOut, 3);
    }
}

TEST(ReversalLimiterTest, HeldColourBlendsTowardWhiteBlackOrThePreviousOutput) {
    const LinearRgb drawn{0.2f, 0.4f, 0.6f}, previous{1.0f, 0.0f, 0.5f};
    struct Case {
        CellHold hold;
        LinearRgb want;
    };
    const Case cases[] = {
        {CellHold{}, drawn},
        {CellHold{255, 0, 0, 0}, {1, 1, 1}},
        {CellHold{0, 255, 0, 0}, {0, 0, 0}},
        {CellHold{0, 0, 255, 0}, previous},
        {CellHold{51, 0, 0, 0}, {0.36f, 0.52f, 0.68f}},  // a fifth of the way to white
        {CellHold{0, 0, 51, 0}, {0.36f, 0.32f, 0.58f}},  // and to the previous output
    };
    for (const Case& c : cases) {
        const LinearRgb got = heldColour(drawn, previous, c.hold);
        EXPECT_NEAR(got.r, c.want.r, 1e-5f);
        EXPECT_NEAR(got.g, c.want.g, 1e-5f);
        EXPECT_NEAR(got.b, c.want.b, 1e-5f);
    }
}

}  // namespace
}  // namespace vesk::flash
