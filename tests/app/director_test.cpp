// The director's decisions, without GL: order changes and their draws, the progress window, the
// slots and the scenes they name, the post-processing variants and the band pass's times.
#include "app/director.h"
#include "app/director_plan.h"
#include "app/startup_seeds.h"
#include "platform/crand.h"
#include "scenes/scene_catalogue.h"
#include "state/app_state.h"
#include "texgen/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vesk {
namespace {

// A state as start-up leaves it: seeds drawn, current order 0, nothing counted.
AppState startedState(int32_t runSeed2 = 3) {
    AppState state;
    state.orderSeed1 = 11;
    state.orderSeed2 = 12;  // 12 mod 6 = 0: clears
    state.orderSeed3 = 13;
    state.runSeed2 = runSeed2;
    state.postPassChoice = 5;
    return state;
}

TEST(Director, FirstEntryIsOrderZeroWithoutRedrawingItsSeeds) {
    for (int32_t runSeed2 : {0, 1, 7, 32767}) {
        AppState state = startedState(runSeed2);
        csrand(99);
        const uint32_t generatorBefore = crandState();
        struct Case {
            int32_t nowMs;
            float progress;
        };
        for (const Case c : {Case{0, 0.0f}, Case{1000, 0.25f}, Case{3999, 0.99975f}, Case{4000, 1.0f}, Case{9000, 1.0f}}) {
            const DirectorFrame frame = beginDirectorFrame(state, 0, c.nowMs);
            EXPECT_FALSE(frame.orderChanged);
            EXPECT_EQ(frame.background, 4);
            EXPECT_EQ(frame.foreground, 10) << "runSeed2 " << runSeed2;
            EXPECT_FLOAT_EQ(frame.progress, c.progress) << c.nowMs;
            EXPECT_TRUE(frame.clear);
        }
        EXPECT_EQ(crandState(), generatorBefore) << "order 0 at start draws nothing";
        EXPECT_EQ(state.orderSeed1, 11);
        EXPECT_EQ(state.orderSeed2, 12);
        EXPECT_EQ(state.orderSeed3, 13);
    }
    EXPECT_EQ(kBackgroundScenes[4], &ShakyGridScene::entry);
    EXPECT_EQ(kForegroundScenes[10], &HexFieldScene::entry);
}

TEST(Director, NewEntryDrawsThreeSeedsInOrderAndRampsFromTheNextFrame) {
    AppState state = startedState();
    state.orderStartMs = 0;
    csrand(4242);
    const int32_t s1 = crand(), s2 = crand(), s3 = crand();
    csrand(4242);

    // The first frame of order 3 still starts its window where order 0 began (0 ms), with order
    // 3's length: 750 ms of 1500 is 0.5.
    DirectorFrame frame = beginDirectorFrame(state, 3, 750);
    EXPECT_TRUE(frame.orderChanged);
    EXPECT_FLOAT_EQ(frame.progress, 0.5f);
    EXPECT_EQ(state.orderSeed1, s1);
    EXPECT_EQ(state.orderSeed2, s2);
    EXPECT_EQ(state.orderSeed3, s3);
    EXPECT_EQ(state.currentOrder, 3);
    EXPECT_EQ(state.orderStartMs, 750);
    EXPECT_EQ(state.postPassOrders, 1);
    EXPECT_EQ(frame.clear, s2 % 6 == 0);
    EXPECT_EQ(state.clearSceneTarget, frame.clear);

    // From the next frame on: 1500 ms from the entry's start.
    const uint32_t generatorBefore = crandState();
    frame = beginDirectorFrame(state, 3, 750);
    EXPECT_FALSE(frame.orderChanged);
    EXPECT_FLOAT_EQ(frame.progress, 0.0f);
    frame = beginDirectorFrame(state, 3, 1500);
    EXPECT_FLOAT_EQ(frame.progress, 0.5f);
    frame = beginDirectorFrame(state, 3, 2250);
    EXPECT_FLOAT_EQ(frame.progress, 1.0f);
    EXPECT_EQ(crandState(), generatorBefore) << "no draw within an entry";
    EXPECT_EQ(frame.clear, s2 % 6 == 0) << "the clear choice holds for the whole entry";
}

TEST(Director, OrderZeroLaterHasItsWindowEndInThePastSoProgressIsOne) {
    AppState state = startedState();
    beginDirectorFrame(state, 5, 10000);
    DirectorFrame frame = beginDirectorFrame(state, 0, 20000);  // first frame: order 5's window
    EXPECT_FLOAT_EQ(frame.progress, 1.0f);
    for (int32_t ms : {20016, 21000, 30000}) {
        frame = beginDirectorFrame(state, 0, ms);
        EXPECT_FLOAT_EQ(frame.progress, 1.0f) << ms;
        EXPECT_EQ(frame.foreground, 10);
    }
}

TEST(Director, SlotsFollowTheOrder) {
    struct Case {
        int32_t order, runSeed2, background, foreground;
    };
    for (const Case c : {Case{1, 0, 5, 1}, Case{6, 4, 10, 10}, Case{10, 0, 0, 10}, Case{13, 9, 3, 0}, Case{20, 5, 10, 3},
                         Case{255, 32767, 7, (255 + 32767) % 11}}) {
        EXPECT_EQ(backgroundSlot(c.order), c.background) << c.order;
        EXPECT_EQ(foregroundSlot(c.order, c.runSeed2), c.foreground) << c.order;
    }
    // Entries 14 apart share a background; orders 7 and 9 both show the Voronoi cubes.
    for (int32_t order = 0; order + 14 < 256; ++order) EXPECT_EQ(backgroundSlot(order), backgroundSlot(order + 14));
    EXPECT_EQ(kBackgroundScenes[backgroundSlot(7)], &VoronoiCubesScene::entry);
    EXPECT_EQ(kBackgroundScenes[backgroundSlot(9)], &VoronoiCubesScene::entry);
    // Order 6 with (6 + runSeed2) mod 11 = 10 draws the hex field twice.
    EXPECT_EQ(kBackgroundScenes[backgroundSlot(6)], &HexFieldScene::entry);
    EXPECT_EQ(kForegroundScenes[foregroundSlot(6, 4)], &HexFieldScene::entry);
    EXPECT_EQ(kForegroundScenes[0], nullptr);
    EXPECT_EQ(kForegroundScenes[7], nullptr);
    EXPECT_EQ(kForegroundScenes[kSolidsForegroundSlot], &SolidsScene::entry);
}

TEST(Director, SceneArgumentsAreTheRowOrOrderPlusRow) {
    EXPECT_EQ(sceneDrawArgument(CirclesScene::entry.args, 9, 4), 4);
    EXPECT_EQ(sceneDrawArgument(PathSpritesScene::entry.args, 9, 4), 4);
    EXPECT_EQ(sceneDrawArgument(LatheScene::entry.args, 9, 4), 13);
    EXPECT_EQ(sceneDrawArgument(HermiteLatheScene::entry.args, 9, 4), 13);
    EXPECT_EQ(FluidScene::entry.args, SceneArgs::None);
    EXPECT_EQ(ZoomScene::entry.args, SceneArgs::Progress);
}

// Runs `changes` order changes (orders 1, 2, 1, 2, ...) from a fresh count.
void changeOrders(AppState& state, int changes) {
    for (int i = 0; i < changes; ++i) beginDirectorFrame(state, 1 + (state.currentOrder == 1), 100 * i);
}

TEST(Director, PostPassChoiceIsRedrawnOnTheSixteenthChange) {
    AppState state = startedState();
    csrand(1);
    changeOrders(state, 15);
    EXPECT_EQ(state.postPassChoice, 5);
    EXPECT_EQ(state.postPassOrders, 15);

    // The sixteenth change draws the three seeds, then the choice.
    const uint32_t before = crandState();
    crand(), crand(), crand();
    int32_t expected = crand() % 8;
    if (expected == 5) expected = 0;
    crandState() = before;
    changeOrders(state, 1);
    EXPECT_EQ(state.postPassChoice, expected);
    EXPECT_EQ(state.postPassOrders, 0);
}

TEST(Director, PostPassChoiceNeverRepeatsItself) {
    // Find generator states whose choice draw lands on 0 and on 6, then make that the current choice.
    for (int32_t repeated : {0, 6}) {
        uint32_t seed = 0;
        for (;; ++seed) {
            csrand(seed);
            crand(), crand(), crand();
            if (crand() % 8 == repeated) break;
        }
        AppState state = startedState();
        state.postPassChoice = repeated;
        state.postPassOrders = 15;
        csrand(seed);
        beginDirectorFrame(state, 9, 0);
        EXPECT_EQ(state.postPassChoice, repeated == 0 ? 1 : 0);
        EXPECT_EQ(state.postPassOrders, 0);
    }
}

TEST(Director, PostPassVariantsAndTheirNumbers) {
    const double ms = 1234;
    PostPass p = planPostPass(0, 2, 1, 1234);
    EXPECT_EQ(p.variant, PostVariant::Displace);
    EXPECT_EQ(p.displaceSet, 0);
    EXPECT_FLOAT_EQ(p.amount, static_cast<float>(0.004 * std::sin(0.28 * ms + 0.3) + 0.003));
    EXPECT_FLOAT_EQ(p.alpha, 0.45f);

    p = planPostPass(6, 7, 1, 1234);
    EXPECT_EQ(p.variant, PostVariant::Wave);
    EXPECT_FLOAT_EQ(p.xfreq, 300.0f);
    EXPECT_FLOAT_EQ(p.yfreq, 300.0f);
    EXPECT_FLOAT_EQ(p.xphase, 0.0f);
    EXPECT_FLOAT_EQ(p.xamp, static_cast<float>(0.004 * std::sin(0.18 * ms + 0.3) + 0.00007 + 0.0001));
    EXPECT_FLOAT_EQ(p.yamp, p.xamp);

    p = planPostPass(7, 6, 5, 1234);
    EXPECT_EQ(p.variant, PostVariant::DisplaceByRow);
    EXPECT_EQ(p.displaceSet, 3);  // the never-filled set
    EXPECT_FLOAT_EQ(p.amount, 0.002f * 4 + 0.008f * 2);

    p = planPostPass(3, 0, 6, 1234);
    EXPECT_EQ(p.variant, PostVariant::WaveByRow);
    EXPECT_FLOAT_EQ(p.xfreq, static_cast<float>(1000 * (1 + 0.15 * std::sin(5 * ms))));
    EXPECT_FLOAT_EQ(p.xamp, 0.004f * 3 + 0.0021f);
    EXPECT_FLOAT_EQ(p.yamp, 0.006f * 3 + 0.0021f);

    EXPECT_EQ(planPostPass(4, 0, 0, 0).variant, PostVariant::Copy);
    EXPECT_EQ(planPostPass(5, 0, 0, 0).displaceSet, 1);
    EXPECT_EQ(planPostPass(2, 0, 0, 0).displaceSet, 2);
}

TEST(Director, RandomSetTextureDrawsOnceAndSetThreeHoldsOnlyNameZero) {
    TextureSet sets[4];
    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < TextureSet::size; ++i) sets[n].textures[static_cast<size_t>(i)].glName = static_cast<uint32_t>(100 * n + i + 1);
    for (int n = 0; n < 4; ++n) appState.textureSets[n] = &sets[n];

    csrand(77);
    const int32_t draw = crand() % 8;
    csrand(77);
    EXPECT_EQ(randomSetTexture(2), static_cast<GLuint>(200 + draw + 1));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(randomSetTexture(3), 0u);
    for (int n = 0; n < 4; ++n) appState.textureSets[n] = nullptr;
}

TEST(Director, BandPassTimesStayInRangeThroughThePole) {
    EXPECT_EQ(bandPassTimes(0), 15);  // 8 + 25 tan(0.3) = 15.73, truncated
    // The pole of the tangent: 0.000015 ms + 0.3 = pi / 2 near 84,720 ms.
    const double poleMs = (std::acos(0.0) - 0.3) / 0.000015;  // acos(0) = pi / 2
    const int32_t below = static_cast<int32_t>(poleMs), above = below + 1;
    EXPECT_GT(bandPassTimes(below), 1000000);
    EXPECT_LT(bandPassTimes(above), -1000000);
    for (int32_t ms = below - 5; ms <= above + 5; ++ms) {
        const double exact = std::tan(0.000015 * ms + 0.3) * 25 + 8;
        if (exact < std::numeric_limits<int32_t>::max() && exact > std::numeric_limits<int32_t>::min()) {
            EXPECT_EQ(bandPassTimes(ms), static_cast<int32_t>(exact)) << ms;
        }
    }
    EXPECT_EQ(bandPassTimes(std::numeric_limits<int32_t>::max()),
              static_cast<int32_t>(std::tan(0.000015 * std::numeric_limits<int32_t>::max() + 0.3) * 25 + 8));
}

TEST(Director, TheClocksLargestSecondsGiveTheStartUpSeedsOfTheirLow31Bits) {
    // The calendar seconds arrive as 64 bits and srand takes 32 of them; of those the generator's
    // 15-bit results never see the top one. So 2038-01-19 03:14:08 UTC (2^31) starts like second 0,
    // 2106-02-07 06:28:16 UTC (2^32) too, and every second on from 2038 like the one 2^31 before.
    auto seedsOf = [](int64_t seconds) {
        AppState state;
        drawStartupSeeds(state, seconds);
        return std::vector<int32_t>{state.orderSeed1, state.orderSeed2, state.orderSeed3, state.runSeed1,
                                    state.runSeed2,   state.runSeed3,   state.postPassChoice};
    };
    const int64_t k2To31 = int64_t{1} << 31, k2To32 = int64_t{1} << 32;
    for (int64_t seconds : {int64_t{0}, int64_t{1}, int64_t{1765000000}, k2To31 - 1}) {
        const std::vector<int32_t> seeds = seedsOf(seconds);
        EXPECT_EQ(seedsOf(seconds + k2To31), seeds) << seconds;
        EXPECT_EQ(seedsOf(seconds + k2To32), seeds) << seconds;
        EXPECT_EQ(seedsOf(seconds + 5 * k2To32 + k2To31), seeds) << seconds;
        for (int32_t seed : seeds) {
            EXPECT_GE(seed, 0);
            EXPECT_LE(seed, 32767);
        }
    }
    EXPECT_NE(seedsOf(0), seedsOf(1));
    // The director takes them as it takes any: a first frame on the largest second a clock gives.
    AppState state;
    drawStartupSeeds(state, std::numeric_limits<int64_t>::max());
    const DirectorFrame frame = beginDirectorFrame(state, 5, 0);
    EXPECT_TRUE(frame.orderChanged);
    EXPECT_EQ(frame.background, backgroundSlot(5));
    EXPECT_EQ(frame.foreground, foregroundSlot(5, state.runSeed2));
    EXPECT_GE(state.orderSeed2, 0);
}

}  // namespace
}  // namespace vesk
