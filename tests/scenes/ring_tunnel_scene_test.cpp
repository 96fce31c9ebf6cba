// RingTunnelScene: the tunnel built from the scene generator, the camera, the depth window; on
// Mesa: exactly the rings inside the window are sent (GL feedback), only the rings a few units
// ahead of the eye glow through the black fog (pixels), and the state the scene leaves.
#include "scenes/ring_tunnel_scene.h"

#include "scenes/scene_constants.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/generator_steps.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/scene_frame.h"
#include "tests/support/headless_gl.h"
#include "tests/support/lab_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

using test::expectVec;

TEST(TunnelBuild, StrokesPointOutwardAtTheirRingsDepthAndSwell) {
    auto tunnel = std::make_unique<Tunnel>();
    setRandomSeed(23);
    buildTunnel(*tunnel);
    EXPECT_EQ(randomState(), test::sceneStateAfter(23, 3 * kTunnelRingCount * kTunnelStrokesPerRing));
    for (int r = 0; r < kTunnelRingCount; ++r) {
        SCOPED_TRACE(testing::Message() << "ring " << r);
        const TunnelRing& ring = (*tunnel)[r];
        ASSERT_EQ(ring.strokeCount, kTunnelStrokesPerRing);
        // The swell runs with r / 4 radians: 0.3 at ring 6, -0.3 near ring 19.
        const float swell = 0.3f * std::sin(static_cast<float>(r) / 4);
        for (int j = 0; j < kTunnelStrokesPerRing; ++j) {
            const Vec3& in = ring.inner[j];
            const Vec3& out = ring.outer[j];
            ASSERT_EQ(in.z, 0.5f * static_cast<float>(r));
            ASSERT_EQ(out.z, in.z);
            const float rIn = std::hypot(in.x, in.y), rOut = std::hypot(out.x, out.y);
            ASSERT_GE(rIn, 1 + swell - 1e-5f) << "stroke " << j;
            ASSERT_LE(rIn, 1.1f + swell + 1e-5f) << "stroke " << j;
            ASSERT_GE(rOut, 1.1f + swell - 1e-5f) << "stroke " << j;
            ASSERT_LE(rOut, 1.2f + swell + 1e-5f) << "stroke " << j;
            // Both ends on one ray from the axis, at 2 pi j / 200 plus up to 0.1 radians.
            const float base = kSceneTwoPi * static_cast<float>(j) / 200;
            const float jitter = std::remainder(std::atan2(in.x, in.y) - base, 2 * kScenePi);
            ASSERT_GE(jitter, -1e-4f) << "stroke " << j;
            ASSERT_LE(jitter, 0.1f + 1e-4f) << "stroke " << j;
            ASSERT_NEAR(std::atan2(out.x, out.y), std::atan2(in.x, in.y), 1e-5f) << "stroke " << j;
        }
    }
}

TEST(TunnelBuild, EachStrokeDrawsInnerRadiusOuterRadiusThenAngle) {
    auto tunnel = std::make_unique<Tunnel>();
    setRandomSeed(77);
    buildTunnel(*tunnel);
    setRandomSeed(77);
    for (int j = 0; j < 3; ++j) {
        const float rIn = 0.1f * randomFloat() + 1, rOut = 0.1f * randomFloat() + 1.1f;
        const float angle = 0.1f * randomFloat() + kSceneTwoPi * static_cast<float>(j) / 200;
        SCOPED_TRACE(testing::Message() << "ring 0, stroke " << j);
        expectVec((*tunnel)[0].inner[j], rIn * std::sin(angle), rIn * std::cos(angle), 0, 1e-6f);
        expectVec((*tunnel)[0].outer[j], rOut * std::sin(angle), rOut * std::cos(angle), 0, 1e-6f);
    }
}

TEST(TunnelWindow, RingsStrictlyBetweenThreeBehindAndTenAheadOfTheCameraDepth) {
    struct Case {
        float depth;
        int first, last;  // first > last: no ring
    };
    for (Case c : {Case{0, 0, 19}, Case{25, 45, 69}, Case{10, 15, 39}, Case{50.25f, 95, 120}, Case{92.4f, 179, 179},
                   Case{92.5f, 1, 0}, Case{-5, 0, 9}, Case{-10, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "Z " << c.depth);
        for (int r = 0; r < kTunnelRingCount; ++r)
            EXPECT_EQ(ringInWindow(0.5f * static_cast<float>(r), c.depth), r >= c.first && r <= c.last) << "ring " << r;
    }
}

TEST(TunnelCamera, AcceleratesAlongTheAxisTiltedByTheSeeds) {
    const float theta = 0.0031415923f * 50, phi = 0.0062831845f * 25;
    const float sx = std::sin(theta) * std::cos(phi), sy = std::sin(theta) * std::sin(phi);
    struct Case {
        int32_t seed1, seed2, seed3;
        float progress, depth;
        Vec3 eye, target;
    };
    for (Case c : {Case{0, 0, 0, 0, 0, {0, 0, -2}, {0, 0, 31}},
                   Case{10, 100, 200, 0.5f, 25, {0, 0, 23}, {0, 0, 56}},
                   Case{0, 0, 0, 1, 100, {0, 0, 98}, {0, 0, 131}},
                   // t = 0.5 + 0.035 * 9 = 0.815
                   Case{9, 25, 50, 0.5f, 66.4225f, {sx, sy, 64.4225f}, {31 * sx, 31 * sy, 31 * std::cos(theta) + 66.4225f}}}) {
        SCOPED_TRACE(testing::Message() << c.seed1 << "," << c.seed2 << "," << c.seed3 << " at " << c.progress);
        const TunnelCamera camera = tunnelCamera(c.seed1, c.seed2, c.seed3, c.progress);
        EXPECT_NEAR(camera.depth, c.depth, 1e-4f);
        expectVec(camera.eye, c.eye.x, c.eye.y, c.eye.z, 1e-4f);
        expectVec(camera.target, c.target.x, c.target.y, c.target.z, 1e-4f);
    }
}

// ---- On Mesa ----

constexpr int kWidth = 320, kHeight = 240;

class RingTunnelGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::openHeadlessGL(kWidth, kHeight)) << "no headless GL context on Mesa";
        setRandomSeed(23);
        RingTunnelScene::prepare();
    }
    void SetUp() override {
        test::beginSceneFrame(kWidth, kHeight);
        appState.orderSeed1 = appState.orderSeed2 = appState.orderSeed3 = 0;  // a straight view along +z
    }
};

// With the camera on the axis looking along +z (eye x = -world x), a box of +-50 on every side
// and depth -1000..1000 takes every sent stroke back to world coordinates.
Vec3 worldFromBox(const test::FedVertex& v, float eyeZ) {
    return {-(v.x / kWidth * 100 - 50), v.y / kHeight * 100 - 50, 1000 * (2 * v.z - 1) + eyeZ};
}

TEST_F(RingTunnelGLTest, SendsExactlyTheRingsInsideTheWindowInOrder) {
    struct Case {
        float progress;
        int first, last;
    };
    for (Case c : {Case{0, 0, 19}, Case{0.5f, 45, 69}, Case{0.97f, 1, 0}, Case{1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-50, 50, -50, 50, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        const auto lines = test::feedback([&] { RingTunnelScene::draw(c.progress); });
        const int rings = c.last >= c.first ? c.last - c.first + 1 : 0;
        ASSERT_EQ(lines.size(), static_cast<size_t>(rings * kTunnelStrokesPerRing));
        const float eyeZ = 100 * c.progress * c.progress - 2;
        for (size_t k = 0; k < lines.size(); ++k) {
            const TunnelRing& ring = RingTunnelScene::tunnel()[c.first + k / kTunnelStrokesPerRing];
            const int j = static_cast<int>(k % kTunnelStrokesPerRing);
            const Vec3 from = worldFromBox(lines[k].vertices[0], eyeZ), to = worldFromBox(lines[k].vertices[1], eyeZ);
            ASSERT_LT((from - ring.inner[j]).length(), 2e-3f) << "line " << k;
            ASSERT_LT((to - ring.outer[j]).length(), 2e-3f) << "line " << k;
            ASSERT_NEAR(lines[k].vertices[0].r, 0.55f, 1e-3f);
        }
    }
}

TEST_F(RingTunnelGLTest, LeavesFogOffTexturingOnAndBlendingOff) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFogf(GL_FOG_START, 20);
    glHint(GL_FOG_HINT, GL_NICEST);
    RingTunnelScene::draw(0.2f);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(test::integerState(GL_FOG_MODE), GL_LINEAR);
    EXPECT_EQ(test::integerState(GL_FOG_HINT), GL_DONT_CARE);
    EXPECT_EQ(test::floatState(GL_FOG_START), 6);
    EXPECT_EQ(test::floatState(GL_FOG_END), 10);
    const auto fogColour = test::floatState4(GL_FOG_COLOR);
    EXPECT_EQ(fogColour[0] + fogColour[1] + fogColour[2], 0);
    EXPECT_EQ(fogColour[3], 1);
    EXPECT_EQ(test::floatState(GL_LINE_WIDTH), 12);
    const auto f = test::floatState4(GL_CURRENT_COLOR);
    EXPECT_NEAR(f[0], 0.55f, 1e-6f);
}

// Pixels from the centre of the view (the tunnel's axis at progress 0 with straight seeds).
float radiusOf(int x, int y) { return std::hypot(x + 0.5f - kWidth / 2.0f, y + 0.5f - kHeight / 2.0f); }

// The smallest and largest screen radius of the rings first..last seen from depth eyeZ.
std::pair<float, float> screenRadii(int first, int last, float eyeZ) {
    const float focal = kHeight / 2.0f / std::tan(22.5f * kScenePi / 180);
    float low = 1e9f, high = 0;
    for (int r = first; r <= last; ++r) {
        const TunnelRing& ring = RingTunnelScene::tunnel()[r];
        const float distance = ring.inner[0].z - eyeZ;
        for (int j = 0; j < kTunnelStrokesPerRing; ++j) {
            low = std::min(low, std::hypot(ring.inner[j].x, ring.inner[j].y) / distance * focal);
            high = std::max(high, std::hypot(ring.outer[j].x, ring.outer[j].y) / distance * focal);
        }
    }
    return {low, high};
}

TEST_F(RingTunnelGLTest, GlowsOnlyNearTheEyeAndDrawsNothingPastTheTunnel) {
    // Progress 0: the eye at z = -2, rings 0 to 19 sent; those 10 units or more away (16 to 19)
    // are fully fogged to black and add nothing.
    RingTunnelScene::draw(0);
    test::FramePixels frame = test::readFrame(kWidth, kHeight);
    const auto [fogLow, fogHigh] = screenRadii(16, 19, -2);
    const auto [nearLow, nearHigh] = screenRadii(0, 3, -2);
    // Inside this disc only rings 15 to 19 land (with their 12-pixel lines): ring 15, 9.5 units
    // away, at an eighth of its grey, and the fogged ones, which reach well into it.
    const float lineHalfWidth = 6;
    const float dimDisc = screenRadii(0, 14, -2).first - lineHalfWidth - 1;
    ASSERT_LT(fogLow, dimDisc - 3) << "the fogged rings do not reach into the disc checked";
    ASSERT_GT(fogHigh, dimDisc);
    int inDisc = 0, inNear = 0, nearSum = 0, nearMax = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float radius = radiusOf(x, y);
            const uint8_t* p = frame.at(x, y);
            if (radius < dimDisc) {
                ++inDisc;
                EXPECT_LE(p[0], 40) << x << "," << y;
            } else if (radius > nearLow && radius < nearHigh) {
                ++inNear;
                nearSum += p[0];
                nearMax = std::max<int>(nearMax, p[0]);
                EXPECT_EQ(p[0], p[1]);  // grey
            }
        }
    EXPECT_GT(inDisc, 1000);
    // The rings 2 to 3.5 units ahead, before the fog starts: grey 0.55 strokes adding up to white.
    ASSERT_GT(inNear, 1000);
    EXPECT_EQ(nearMax, 255);
    EXPECT_GT(nearSum / inNear, 128);

    // Progress 0.97: Z = 94.09, past the last ring; nothing is drawn.
    test::beginSceneFrame(kWidth, kHeight);
    RingTunnelScene::draw(0.97f);
    frame = test::readFrame(kWidth, kHeight);
    EXPECT_EQ(test::countPixels(frame.rgba, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 0; }), 0);
}

// ---- Through the scene lab ----

// Through the scene lab: the whole loading sequence, then the scene over the lab's white clear.
// Its drawing is purely additive, so white stays white.
TEST(RingTunnelLab, DrawsAdditivelyAfterTheRealLoading) {
    test::expectLabFramesStayWhite("ring-tunnel", {"--frames", "3", "--progress", "0:0.6", "--order-seeds", "7,21,40"}, 3);
}

}  // namespace
}  // namespace vesk
