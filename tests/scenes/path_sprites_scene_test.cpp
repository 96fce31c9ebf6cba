// PathSpritesScene: the frame's look from progress, the rings' placement along the flight path
// and their turn with the row, the GL state one frame leaves, and its pictures in the scene lab.
#include "scenes/path_sprites_scene.h"

#include "state/app_state.h"
#include "texgen/texture.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/scene_frame.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {
namespace {

// The frame these tests draw: 4:3, so its pixels are square.
constexpr int kFrameWidth = 512, kFrameHeight = 384;

using namespace PathSpritesScene;
using test::expectVec;

constexpr int kRings = 113;
constexpr double kTwoPi = 6.283185307179586;

// The camera parameter: 0.9 sin(1.4 progress)^2.
double cameraAlongFor(double progress) {
    const double s = std::sin(1.4 * progress);
    return 0.9 * s * s;
}

TEST(PathSpritesLookTest, FadeAlphaCameraAndSwellFollowProgress) {
    struct Case {
        float progress;
        float fade;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.15f, 0.0f},    // the swell-in has not begun
        {0.225f, 0.5f},   // half-way through it
        {0.3f, 1.0f},
        {0.5f, 1.0f},     // 4 sin(pi / 2) clamped to 1
        {0.97f, 4.0f * static_cast<float>(std::sin(3.141592 * 0.97))},  // fading out, about 0.376
        {1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        const Look look = frameLook(c.progress);
        EXPECT_NEAR(look.fade, c.fade, 1e-4f);
        EXPECT_NEAR(look.alpha, 0.8f * c.fade, 1e-4f);
        EXPECT_NEAR(look.cameraAlong, cameraAlongFor(c.progress), 1e-5);
        EXPECT_NEAR(look.swell, std::sin(30.0 * c.progress), 1e-4);
    }
    EXPECT_NEAR(frameLook(0.5f).cameraAlong, 0.373f, 1e-3f);
}

class PathSpritesRingsTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }

    std::vector<RingSprite> place(float progress, int row) {
        std::vector<RingSprite> sprites;
        placeRingSprites(flightPath(), frameLook(progress), row, sprites);
        return sprites;
    }
};

TEST_F(PathSpritesRingsTest, FlightPathHasSixPoints) {
    EXPECT_EQ(flightPath().pointCount(), 6);
    expectVec(flightPath().evaluate(0.0f), 0, 0, 0);
    expectVec(flightPath().evaluate(0.6f), 40, 70, 80, 1e-4f);
    expectVec(flightPath().evaluate(1.0f), 40, 90, 100);
}

TEST_F(PathSpritesRingsTest, RingsOfEightStandAlongThePath) {
    const std::vector<RingSprite> sprites = place(0.5f, 0);
    ASSERT_EQ(sprites.size(), static_cast<size_t>(kRings * kSpritesPerRing));
    for (int ring = 0; ring < kRings; ++ring) {
        // Ring n stands at v = 0.008 n (accumulated in floats, so only nearly).
        const Vec3 centre = flightPath().evaluate(0.008f * static_cast<float>(ring));
        for (int k = 0; k < kSpritesPerRing; ++k) {
            const RingSprite& s = sprites[ring * kSpritesPerRing + k];
            SCOPED_TRACE(testing::Message() << "ring " << ring << " sprite " << k);
            // A circle of radius 3 parallel to the world xy plane, whatever the path's direction.
            EXPECT_NEAR(s.position.z, centre.z, 2e-3f);
            EXPECT_NEAR(std::hypot(s.position.x - centre.x, s.position.y - centre.y), 3.0f, 2e-3f);
            EXPECT_EQ(s.yellow, k % 2 == 1);
        }
    }
}

TEST_F(PathSpritesRingsTest, AngleRunsOnAcrossRingsAndSprites) {
    const std::vector<RingSprite> sprites = place(0.5f, 0);
    // Ring 0's first sprite: 0.15 + 0.785; ring 1's first: 2 x 0.15 + 9 x 0.785.
    expectVec(sprites[0].position, 3 * std::sin(0.935f), 3 * std::cos(0.935f), 0, 1e-4f);
    const Vec3 centre1 = flightPath().evaluate(0.008f);
    const Vec3 offset = sprites[8].position - centre1;
    expectVec(offset, 3 * std::sin(7.365f), 3 * std::cos(7.365f), 0, 1e-3f);
    // Eight steps of 0.785 fall 0.0032 short of a turn: ring 0's last sprite sits 0.0032 before
    // its first start angle.
    const Vec3 last = sprites[7].position;
    expectVec(last, 3 * std::sin(0.15f + 6.28f), 3 * std::cos(0.15f + 6.28f), 0, 1e-4f);
}

TEST_F(PathSpritesRingsTest, RowTurnsEveryRingByRowRadians) {
    const std::vector<RingSprite> row0 = place(0.5f, 0);
    for (int row : {1, 6, 63}) {
        const std::vector<RingSprite> turned = place(0.5f, row);
        ASSERT_EQ(turned.size(), row0.size());
        for (size_t i = 0; i < row0.size(); i += 37) {
            const Vec3 centre = flightPath().evaluate(0.008f * static_cast<float>(i / kSpritesPerRing));
            const double a0 = std::atan2(row0[i].position.x - centre.x, row0[i].position.y - centre.y);
            const double a1 = std::atan2(turned[i].position.x - centre.x, turned[i].position.y - centre.y);
            const double step = std::remainder(a1 - a0 - row, kTwoPi);
            EXPECT_NEAR(step, 0.0, 2e-3) << "row " << row << " sprite " << i;
        }
    }
}

TEST_F(PathSpritesRingsTest, SizesPulseShrinkAtThePathEndAndMayMirror) {
    // Progress 0.5: swell sin(15), fade 1. Rings before v = 0.85 share one size; the last ring
    // (v about 0.896) has lost 0.92 of its first term.
    const float swell = std::sin(15.0f);
    std::vector<RingSprite> sprites = place(0.5f, 0);
    const float full = (1.0f + 1.5f * swell) * 0.5f;
    EXPECT_NEAR(sprites.front().halfSize, full, 1e-5f);
    EXPECT_NEAR(sprites[100 * kSpritesPerRing].halfSize, full, 1e-5f);  // v = 0.8
    EXPECT_NEAR(sprites.back().halfSize, (1.0f - 0.92f + 1.5f * swell) * 0.5f, 1e-3f);
    for (size_t i = 1; i < sprites.size(); ++i) EXPECT_LE(sprites[i].halfSize, sprites[i - 1].halfSize + 1e-6f);

    // Progress 0.35: sin(10.5) is below -2/3, so the size turns negative and is kept (mirrored).
    sprites = place(0.35f, 0);
    EXPECT_NEAR(sprites.front().halfSize, (1.0f + 1.5f * std::sin(10.5f)) * 0.5f, 1e-5f);
    EXPECT_LT(sprites.front().halfSize, 0.0f);

    // Progress 0 and 1: every size 0.
    for (float progress : {0.0f, 1.0f})
        for (const RingSprite& s : place(progress, 0)) ASSERT_EQ(s.halfSize, 0.0f) << progress;
}

// One frame drawn in process: the state it leaves and, at progress 0 and 1, an untouched picture.
class PathSpritesDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openSceneGL(kFrameWidth, kFrameHeight)) << "no headless GL context on Mesa";
        prepare();
        // State the scene must set itself, left the other way round beforehand.
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_TEXTURE_2D);
        glFogf(GL_FOG_START, 1.0f);
    }
};

TEST_F(PathSpritesDrawTest, LeavesItsStateAtEveryProgress) {
    for (float progress : {0.0f, 0.27f, 0.5f, 1.0f}) {
        SCOPED_TRACE(progress);
        test::beginSceneFrame(kFrameWidth, kFrameHeight, {0.5f, 0.5f, 0.5f, 1.0f});
        draw(progress, 3);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_ALPHA);
        EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), appState.ringTexture->glName);
        EXPECT_EQ(test::integerState(GL_FOG_MODE), GL_LINEAR);
        EXPECT_EQ(test::integerState(GL_FOG_HINT), GL_NICEST);
        EXPECT_EQ(test::floatState(GL_FOG_START), 20.0f);
        EXPECT_EQ(test::floatState(GL_FOG_END), 35.0f);
        const auto fogColour = test::floatState4(GL_FOG_COLOR);
        EXPECT_EQ(fogColour, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f}));  // clearColor, alpha 1
        // The colour of the last sprite: odd, so tinted, with alpha 0.8 fade.
        const auto colour = test::floatState4(GL_CURRENT_COLOR);
        EXPECT_NEAR(colour[2], 0.55f, 1e-6f);
        EXPECT_NEAR(colour[3], 0.8f * frameLook(progress).fade, 1e-6f);
        if (progress == 0.27f) {
            EXPECT_NEAR(colour[3], 0.64f, 1e-5f);  // fade 0.8, still swelling in
        }
        // The camera on the path, looking 0.1 further along it.
        const auto along = static_cast<float>(cameraAlongFor(progress));
        test::expectMatrixNear(test::currentModelview(),
                               test::lookAtMatrix(flightPath().evaluate(along), flightPath().evaluate(along + 0.1f),
                                                  {0, 1, 0}));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(PathSpritesDrawTest, NothingVisibleAtProgressZeroAndOne) {
    test::beginSceneFrame(kFrameWidth, kFrameHeight, {0.5f, 0.5f, 0.5f, 1.0f});
    const std::vector<uint8_t> before = test::readFrame(kFrameWidth, kFrameHeight).rgba;
    for (float progress : {0.0f, 1.0f}) {
        draw(progress, 0);
        EXPECT_EQ(test::readFrame(kFrameWidth, kFrameHeight).rgba, before) << "progress " << progress;
    }
    draw(0.5f, 0);
    EXPECT_NE(test::readFrame(kFrameWidth, kFrameHeight).rgba, before);
}

// What one frame sends down, caught in feedback: the 904 sprites in ring order, each a camera-facing
// square of its half-size around its place, white or tinted, with alpha 0.8 fade.
TEST_F(PathSpritesDrawTest, SpritesInRingOrderFacingTheCamera) {
    // At progress 0.5 the eye stands about a third along the path, so every sprite lies within the
    // capture's 100 units.
    const float progress = 0.5f;
    const int row = 5;
    std::vector<RingSprite> sprites;
    placeRingSprites(flightPath(), frameLook(progress), row, sprites);
    const float along = static_cast<float>(cameraAlongFor(progress));
    test::ModelviewModel camera;
    camera.lookAt(flightPath().evaluate(along), flightPath().evaluate(along + 0.1f), {0, 1, 0});

    test::beginSceneFrame(kFrameWidth, kFrameHeight, {0, 0, 0, 0});
    test::useEyeSpaceProjection();
    const std::vector<test::FedPrimitive> fed = test::captureEyeSpace([&] { draw(progress, row); });
    // Mesa feeds each quad back as one polygon or as two triangles.
    const size_t perSprite = fed.size() / sprites.size();
    ASSERT_TRUE(perSprite == 1 || perSprite == 2) << fed.size();
    ASSERT_EQ(fed.size(), perSprite * sprites.size());
    const float alpha = 0.8f * frameLook(progress).fade;
    for (size_t n = 0; n < sprites.size(); ++n) {
        const Vec3 centre = camera.apply(sprites[n].position);
        const float h = sprites[n].halfSize;
        const Vec3 corners[4] = {centre + Vec3{-h, -h, 0}, centre + Vec3{h, -h, 0}, centre + Vec3{h, h, 0},
                                 centre + Vec3{-h, h, 0}};
        bool seen[4] = {};
        for (size_t part = 0; part < perSprite; ++part)
            for (const test::FedVertex& v : fed[n * perSprite + part].vertices) {
                int corner = 0;
                while (corner < 4 && !test::nearEye(v.eye, corners[corner], 5e-3f)) ++corner;
                ASSERT_LT(corner, 4) << "sprite " << n << ": a vertex off its corners";
                seen[corner] = true;
                ASSERT_NEAR(v.b, n % 2 == 1 ? 0.55f : 1.0f, 1e-5f) << "sprite " << n;
                ASSERT_NEAR(v.a, alpha, 1e-5f) << "sprite " << n;
            }
        for (bool s : seen) ASSERT_TRUE(s) << "sprite " << n;
    }
}

// The lab's frames at progress 0, 0.5 and 1 over one clear to white.
TEST(PathSpritesLabTest, SpritesShowOnlyMidwayAndFogDarkensTheFarRings) {
    const test::LabRun run = test::runSceneLab("path-sprites", {"--frames", "3", "--progress", "0:1", "--row", "0"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 3u);
    const std::vector<uint8_t>& first = run.frames[0].rgba;
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](uint8_t b) { return b == 255; }))
        << "progress 0 drew something";
    // Progress 1 adds nothing: every pixel is the progress 0.5 frame's, or white where the lab
    // cleared the target again before the frame.
    const std::vector<uint8_t>& mid1 = run.frames[1].rgba;
    const std::vector<uint8_t>& last = run.frames[2].rgba;
    int changed = 0;
    for (size_t i = 0; i < last.size(); ++i)
        if (last[i] != mid1[i] && last[i] != 255) ++changed;
    EXPECT_EQ(changed, 0);

    const test::LabPicture& mid = run.frames[1];
    int marked = 0, dark = 0, yellowish = 0;
    for (int y = 0; y < mid.height; ++y)
        for (int x = 0; x < mid.width; ++x) {
            const uint8_t* p = mid.at(x, y);
            if (p[0] < 250) ++marked;
            // Unfogged sprites alone only dim white to about 0.8; below half comes from black fog.
            if (p[0] < 100) ++dark;
            if (p[2] + 12 < p[0]) ++yellowish;
        }
    EXPECT_GT(marked, mid.width * mid.height / 10);
    EXPECT_GT(dark, 1000);
    EXPECT_GT(yellowish, 1000);
}

}  // namespace
}  // namespace vesk
