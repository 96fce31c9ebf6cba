// CirclesScene: the frame's eye, turns and radii; the outlines it feeds down the pipeline and the
// GL state it leaves, on Mesa; the picture the lab draws; the generator draws of its preparation.
#include "scenes/circles_scene.h"

#include "platform/gl.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

using CirclesScene::circlesFrame;
using CirclesScene::CirclesFrame;
using CirclesScene::pulse;

// The eye worked out by hand: distance 30 on odd rows and 40 on even ones, polar angle -0.6 n,
// azimuth 0.1 n.
Vec3 expectedEye(int row) {
    const double d = row % 2 != 0 ? 30.0 : 40.0;
    const double theta = -0.6 * row, phi = 0.1 * row;
    return {static_cast<float>(d * std::sin(theta) * std::cos(phi)),
            static_cast<float>(d * std::sin(theta) * std::sin(phi)), static_cast<float>(d * std::cos(theta))};
}

double expectedRadius(int k, float progress, float elapsedMs) {
    const double breath = (3.0 * progress + 3.5) * std::sin(34.0 * progress);
    return std::sin(elapsedMs * k * 0.00015) + breath + 12.0 - 2.0 * k;
}

TEST(CirclesFrameTest, AtProgressZeroTheRadiiStepByTwoAndOnlyTheInnerRingsWobble) {
    for (float elapsedMs : {0.0f, 2500.0f, 17000.0f}) {
        SCOPED_TRACE(testing::Message() << "elapsed " << elapsedMs << " ms");
        const CirclesFrame frame = circlesFrame(0.0f, 3, elapsedMs);
        EXPECT_EQ(frame.radii[0], 12.0f) << "ring 0 never wobbles";
        for (int k = 1; k < CirclesScene::kCircleCount; ++k) {
            EXPECT_NEAR(frame.radii[k], 12.0 - 2.0 * k + std::sin(elapsedMs * k * 0.00015), 1e-5) << "ring " << k;
        }
    }
    // pulse(k) has a period of 2 pi / (k 0.00015) ms: about 41.9 s for ring 1, 8.4 s for ring 5.
    EXPECT_NEAR(pulse(1, 41887.9f / 4), 1.0f, 1e-6f);
    EXPECT_NEAR(pulse(5, 41887.9f / 20), 1.0f, 1e-6f);
}

TEST(CirclesFrameTest, RadiiBreatheWithProgressAndMayTurnNegative) {
    for (float p : {0.1f, 0.5f, 0.77f, 1.0f}) {
        const CirclesFrame frame = circlesFrame(p, 0, 9000.0f);
        for (int k = 0; k < CirclesScene::kCircleCount; ++k)
            EXPECT_NEAR(frame.radii[k], expectedRadius(k, p, 9000.0f), 1e-4) << "p " << p << " ring " << k;
    }
    // At p = 0.5 the breath is 5 sin 17, about -4.81: the innermost ring's radius is below zero
    // and is drawn as it is.
    EXPECT_LT(circlesFrame(0.5f, 0, 0.0f).radii[5], -2.5f);
}

TEST(CirclesFrameTest, TheEyeStepsWithTheRowAndItsDistanceFollowsTheParity) {
    for (int row : {0, 1, 2, 3, 7, 10, 63}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const CirclesFrame frame = circlesFrame(0.5f, row, 1000.0f);
        EXPECT_NEAR(frame.eye.length(), row % 2 != 0 ? 30.0f : 40.0f, 1e-4f);
        const Vec3 eye = expectedEye(row);
        test::expectVec(frame.eye, eye.x, eye.y, eye.z, 2e-4f);
        EXPECT_FLOAT_EQ(frame.turnXDegrees, 30.0f * row - 60.0f);
        EXPECT_FLOAT_EQ(frame.turnYDegrees, 35.0f * row - 60.0f);
        EXPECT_FLOAT_EQ(frame.turnZDegrees, 35.0f * row - 60.0f);
    }
    // Two rows on, the figure has turned 60 degrees about x and 70 about y and z.
    const CirclesFrame a = circlesFrame(0.5f, 4, 0.0f), b = circlesFrame(0.5f, 6, 0.0f);
    EXPECT_FLOAT_EQ(b.turnXDegrees - a.turnXDegrees, 60.0f);
    EXPECT_FLOAT_EQ(b.turnYDegrees - a.turnYDegrees, 70.0f);
    EXPECT_FLOAT_EQ(b.turnZDegrees - a.turnZDegrees, 70.0f);
}

TEST(CirclesPrepareTest, ThrowsAwayExactly150GeneratorDraws) {
    setRandomSeed(4242u);
    for (int i = 0; i < 150; ++i) randomFloat();
    const uint32_t after150 = randomState();
    setRandomSeed(4242u);
    CirclesScene::prepare();
    EXPECT_EQ(randomState(), after150);
}

class CirclesDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(320, 240)) << "no headless GL context on Mesa";
        test::useEyeSpaceProjection();
    }
};

// Each circle is a strip of 48 vertices (47 segments); vertex i of ring k lies at radius r_k,
// angle i 0.13368477 in the plane turned about x, then y, then z, seen from the row's eye.
TEST_F(CirclesDrawTest, SixBlackOutlinesTurnedAboutXThenYThenZSeenFromTheRowsEye) {
    struct Case {
        float progress;
        int row;
        float elapsedMs;
    };
    for (Case c : {Case{0.0f, 0, 0.0f}, Case{0.3f, 1, 5000.0f}, Case{0.5f, 2, 12345.0f}, Case{0.9f, 7, 60000.0f}}) {
        SCOPED_TRACE(testing::Message() << "p " << c.progress << " row " << c.row);
        appState.frameClock.elapsedSeconds = c.elapsedMs / 1000.0f;
        test::ModelviewModel m;
        m.lookAt(expectedEye(c.row), {0, 0, 0}, {0, 1, 0});
        m.rotate(30.0 * c.row - 60.0, 0).rotate(35.0 * c.row - 60.0, 1).rotate(35.0 * c.row - 60.0, 2);

        const auto lines = test::captureEyeSpace([&] { CirclesScene::draw(c.progress, c.row); });
        ASSERT_EQ(lines.size(), 6u * 47u);
        for (int k = 0; k < 6; ++k) {
            const double radius = expectedRadius(k, c.progress, c.elapsedMs);
            for (int i = 0; i < 47; ++i) {
                const test::FedPrimitive& segment = lines[k * 47 + i];
                ASSERT_NE(segment.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
                const float angle = static_cast<float>(i) * 0.13368477f;
                const Vec3 onRing{static_cast<float>(radius * std::sin(angle)),
                                  static_cast<float>(radius * std::cos(angle)), 0.0f};
                EXPECT_TRUE(test::nearEye(segment.vertices[0].eye, m.apply(onRing), 5e-3f))
                    << "ring " << k << " vertex " << i;
                EXPECT_EQ(segment.vertices[0].r + segment.vertices[0].g + segment.vertices[0].b, 0.0f);
                EXPECT_EQ(segment.vertices[0].a, 1.0f);
            }
        }
    }
}

TEST_F(CirclesDrawTest, LeavesBlendingOnTexturingAndDepthOffAndTheLineWidthAsItFoundIt) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(5.0f);
    CirclesScene::draw(0.5f, 3);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(test::floatState(GL_LINE_WIDTH), 5.0f) << "the scene must not set the line width";
    const auto colour = test::floatState4(GL_CURRENT_COLOR);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
}

// The lab at p = 0, row 0, on the target cleared to white: black outlines and white, nothing else.
// The middle row of the picture crosses all six concentric ellipses twice, and the loading bar's
// line width of 3 is still in force, so each crossing of these steep outlines is 3 pixels wide.
TEST(CirclesLabTest, BlackOutlinesThreePixelsWideOnWhite) {
    const test::LabRun run = test::runSceneLab("circles", {"--progress", "0", "--row", "0"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const test::LabPicture& picture = run.frames[0];
    int black = 0, other = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
            else if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) ++other;
        }
    }
    EXPECT_GT(black, 1000);
    EXPECT_EQ(other, 0) << "pixels neither black nor white";

    const int middle = picture.height / 2;
    EXPECT_EQ(picture.at(picture.width / 2, middle)[0], 255) << "the centre lies inside the smallest ring";
    std::vector<int> runs;
    for (int x = 0; x < picture.width;) {
        if (picture.at(x, middle)[0] != 0) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < picture.width && picture.at(x, middle)[0] == 0) ++x;
        runs.push_back(x - start);
    }
    ASSERT_EQ(runs.size(), 12u);
    for (int width : runs) EXPECT_EQ(width, 3);
}

}  // namespace
}  // namespace vesk
