// The checking mode without GL: the heard position's rule, non-finite values met in the scenes'
// own computations, the mixer's output. Each failure ends the process with status 3 and one line.
#include "scenes/circles_scene.h"
#include "scenes/flat/fluid_solver.h"
#include "scenes/flat/zoom_scene.h"
#include "scenes/hex_field_scene.h"
#include "scenes/knot_particle_pool.h"
#include "scenes/lathe_scene.h"
#include "scenes/lattice_sweep_scene.h"
#include "scenes/ring_tunnel_rings.h"
#include "scenes/seed_orbit.h"
#include "scenes/solids_scene.h"
#include "state/app_state.h"
#include "state/run_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The run as the checks see it: on or off, a number of frames begun, no heard position yet.
void resetChecks(bool on, int64_t framesBegun) {
    appState.checksOn = on;
    appState.framesBegun = framesBegun;
    appState.checkPlaceKind = "";
    appState.checkPlaceName = "";
    appState.heardSegment = -1;
    appState.heardOrder = appState.heardRow = 0;
}

class RunChecksTest : public ::testing::Test {
protected:
    void SetUp() override { resetChecks(true, 0); }
    void TearDown() override { resetChecks(false, 0); }
};

struct Heard {
    int64_t segment;
    int32_t order, row;
};

void feed(const std::vector<Heard>& readings) {
    for (const Heard& h : readings) checkHeardPosition(h.segment, h.order, h.row);
}

TEST_F(RunChecksTest, TheHeardPositionMovesOnlyForwardAndChangesOnlyWithTheSegment) {
    // Readings the show gives: the same segment read by several frames, a slow frame that skips
    // segments, jumps of the arrangement to a lower order and to row 0, the finale's order 0.
    feed({{0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {7, 0, 9}, {7, 0, 9}, {8, 41, 0}, {9, 3, 0}, {400, 0, 0}, {401, 0, 1}});
    EXPECT_EQ(appState.heardSegment, 401);

    struct Fault {
        std::vector<Heard> readings;
        const char* line;
    };
    const std::vector<Fault> faults{
        {{{5, 2, 3}, {4, 2, 2}},
         "^heard position went back from segment 5 \\(order 2, row 3\\) to segment 4 \\(order 2, row 2\\), frame 12\n$"},
        // Back by a whole lap of the device's ring, with the position unchanged.
        {{{150, 9, 1}, {50, 9, 1}},
         "^heard position went back from segment 150 \\(order 9, row 1\\) to segment 50 \\(order 9, row 1\\), frame 12\n$"},
        {{{6, 2, 3}, {6, 2, 4}},
         "^heard position changed within a segment: segment 6 \\(order 2, row 3\\) became segment 6 \\(order 2, row "
         "4\\), frame 12\n$"},
        {{{6, 2, 3}, {6, 7, 3}},
         "^heard position changed within a segment: segment 6 \\(order 2, row 3\\) became segment 6 \\(order 7, row "
         "3\\), frame 12\n$"},
    };
    for (const Fault& fault : faults) {
        resetChecks(true, 12);
        EXPECT_EXIT(feed(fault.readings), ::testing::ExitedWithCode(kCheckFailedStatus), fault.line);
    }
}

TEST_F(RunChecksTest, OffTheChecksLetEverythingThrough) {
    resetChecks(false, 3);
    feed({{5, 2, 3}, {4, 2, 2}, {4, 9, 9}});
    const float bad[2] = {kNaN, kInfinity};
    checkFinite("anything", bad, 2);
    checkMixerOutput(bad, 2, 1, 1);
    EXPECT_TRUE(std::isnan(LatheScene::eye(kNaN).x)) << "the value goes on, unchecked";
    EXPECT_EQ(appState.heardSegment, -1) << "nothing is recorded either";
}

TEST_F(RunChecksTest, LoadingHasNoFrameAndThePlaceComesBackAfterAScope) {
    const float bad[1] = {kInfinity};
    EXPECT_EXIT(
        {
            const CheckPlace place("loading step", "field-lines");
            checkFinite("field source", bad, 1);
        },
        ::testing::ExitedWithCode(kCheckFailedStatus), "^non-finite field source in loading step field-lines\n$");
    {
        const CheckPlace outer("scene", "solids");
        { const CheckPlace inner("scene", "hex-field"); }
        EXPECT_STREQ(appState.checkPlaceName, "solids");
    }
    EXPECT_STREQ(appState.checkPlaceKind, "");
}

// A non-finite input to one scene's own computation: the line names what, the scene and the frame.
struct SceneCase {
    const char* scene;
    std::function<void()> compute;
    const char* line;
};

TEST_F(RunChecksTest, ANonFiniteValueInASceneEndsTheRunNamingIt) {
    const std::vector<SceneCase> cases{
        {"knot-particles",
         [] {
             auto pool = std::make_unique<KnotParticlePool>();
             for (KnotParticle& p : *pool) p.life = 5.0f;  // nobody is reborn
             (*pool)[17].velocity = {0.0f, kNaN, 0.0f};
             updateParticles(*pool, 0.1f);
         },
         "^non-finite particle position in scene knot-particles, frame 41\n$"},
        {"knot-particles", [] { knotCamera(1, 2, 3, kInfinity); },
         "^non-finite camera eye in scene knot-particles, frame 41\n$"},
        {"fluid",
         [] {
             FluidState state;
             resetFluidState(state, 16);
             state.density[static_cast<size_t>(state.cell(5, 5))] = kInfinity;
             stepFluid(state, 0.02f, 1, 2, 3);
         },
         "^non-finite fluid density in scene fluid, frame 41\n$"},
        {"ring-tunnel", [] { tunnelCamera(4, 5, 6, kNaN); },
         "^non-finite camera eye in scene ring-tunnel, frame 41\n$"},
        {"hex-field", [] { HexFieldScene::columnSite(2, 3, 10, 20, kNaN); },
         "^non-finite column site in scene hex-field, frame 41\n$"},
        {"lattice-sweep", [] { LatticeSweepScene::shellsAt(kInfinity); },
         "^non-finite shell centre in scene lattice-sweep, frame 41\n$"},
        {"circles", [] { CirclesScene::circlesFrame(0.5f, 3, kNaN); },
         "^non-finite circle radius in scene circles, frame 41\n$"},
        {"lathe", [] { LatheScene::profile(kNaN, 2); }, "^non-finite lathe profile in scene lathe, frame 41\n$"},
        {"zoom", [] { ZoomScene::textureWindow(3, kInfinity); },
         "^non-finite texture window in scene zoom, frame 41\n$"},
        {"field-lines", [] { seedOrbit(7, 8, 9, kNaN); }, "^non-finite camera angle in scene field-lines, frame 41\n$"},
    };
    for (const SceneCase& c : cases) {
        resetChecks(true, 42);
        EXPECT_EXIT(
            {
                const CheckPlace place("scene", c.scene);
                c.compute();
            },
            ::testing::ExitedWithCode(kCheckFailedStatus), c.line)
            << c.scene;
    }
}

TEST_F(RunChecksTest, FiniteInputsPassEveryCheckedComputation) {
    // The same computations with ordinary values: the checks find nothing.
    const CheckPlace place("scene", "any");
    auto pool = std::make_unique<KnotParticlePool>();
    updateParticles(*pool, 0.1f);
    FluidState state;
    resetFluidState(state, 16);
    stepFluid(state, 0.02f, 1, 2, 3);
    for (float p : {0.0f, 0.5f, 1.0f}) {
        knotCamera(32767, 32767, 32767, p);
        tunnelCamera(0, 0, 0, p);
        HexFieldScene::columnSite(-10, 10, 32767, 0, p);
        LatticeSweepScene::shellsAt(p);
        CirclesScene::circlesFrame(p, 255, 1e6f);
        for (int32_t mode = 0; mode < 4; ++mode) LatheScene::profile(p, mode);
        for (int32_t curve = 0; curve < 5; ++curve) ZoomScene::textureWindow(curve, p);
        seedOrbit(1, 2, 3, p);
    }
    // The director makes a new formation outside any scene's draw: it names its own place and
    // puts the previous one back.
    SolidsScene::newOrder(12);
    EXPECT_STREQ(appState.checkPlaceName, "any");
}

TEST_F(RunChecksTest, NonFiniteMixerOutputNamesTheSongPosition) {
    std::vector<float> segment(1768, 0.25f);  // one segment of stereo frames
    checkMixerOutput(segment.data(), segment.size(), 4, 5);
    segment[1001] = -kInfinity;
    EXPECT_EXIT(checkMixerOutput(segment.data(), segment.size(), 4, 5), ::testing::ExitedWithCode(kCheckFailedStatus),
                "^non-finite mixer output at order 4, row 5\n$");
}

TEST(RunChecksEnvironment, OnlyVeskCheckOneAsksForTheChecks) {
    struct Case {
        const char* value;  // null: unset
        bool on;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"yes", false},
                          Case{"10", false}}) {
        EXPECT_EQ(checkingRequested(c.value), c.on) << (c.value ? c.value : "(unset)");
    }
}

}  // namespace
}  // namespace vesk
