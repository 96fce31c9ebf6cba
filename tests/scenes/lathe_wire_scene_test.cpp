// LatheWireScene: the bottle mesh built by the lathe preparation, the wire's quads for the run
// seeds' strides, and on Mesa the fifty strips with their fifty generator draws, where the copies
// stand, the state left, and the lab's grey wire over the white target.
#include "platform/gl.h"
#include "scenes/lathe_scene.h"
#include "scenes/lathe_wire_scene.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/scenes/lathe_test_gl.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

namespace vesk {
namespace {

using test::expectVec;
using LatheWireScene::MeshPoint;

TEST(LatheWireMesh, TheBottleHasABodyAShoulderAndANeckWithPulledInEnds) {
    const LatheProfile bottle = LatheWireScene::bottleProfile();
    expectVec(bottle[0], 2.0f, -9.4f, 0.0f);   // the bottom rim, in and up
    expectVec(bottle[39], 0.6f, 8.9f, 0.0f);   // the top lip, in and down
    for (int i = 1; i <= 38; ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_FLOAT_EQ(bottle[i].y, 0.5f * static_cast<float>(i) - 10.0f);
        EXPECT_EQ(bottle[i].z, 0.0f);
        if (i <= 17) {
            EXPECT_FLOAT_EQ(bottle[i].x, 3.0f);
        }
        if (i >= 20) {
            EXPECT_NEAR(bottle[i].x, 0.7f, 1e-6f);
        }
    }
    EXPECT_NEAR(bottle[18].x, 1.98889f, 1e-5f);  // the shoulder, ramp 1/3 and 2/3 along its curve
    EXPECT_NEAR(bottle[19].x, 1.22222f, 1e-5f);
}

TEST(LatheWireMesh, ThePreparationRevolvesTheBottleTwiceRound) {
    LatheScene::prepare();
    const LatheGrid& mesh = LatheWireScene::latheMesh();
    const LatheProfile bottle = LatheWireScene::bottleProfile();
    for (int j : {0, 10, 19, 39}) {
        SCOPED_TRACE(testing::Message() << "point " << j);
        expectVec(mesh.rows[0][j], bottle[j].x, bottle[j].y, 0.0f);
        expectVec(mesh.rows[5][j], 0.0f, bottle[j].y, bottle[j].x, 2e-5f);     // a quarter turn
        expectVec(mesh.rows[10][j], -bottle[j].x, bottle[j].y, 0.0f, 2e-5f);   // half a turn
        expectVec(mesh.rows[25][j], 0.0f, bottle[j].y, bottle[j].x, 5e-5f);    // the second turn
    }
    // The working grid starts zeroed.
    for (const LatheProfile& row : latheWorkingGrid().rows)
        for (const Vec3& point : row) ASSERT_EQ(point.length(), 0.0f);
}

TEST(LatheWireStrides, TheRunSeedsSetTheStridesOverTheFirst24RowsAndPoints) {
    struct Case {
        int runSeed1, runSeed3;
        size_t quads;  // ceil(24 / rowStride) x ceil(23 / pointStride)
        int rowStride, pointStride;
    };
    for (const Case& c : {Case{4, 4, 25, 5, 5}, Case{0, 0, 24 * 23, 1, 1}, Case{12, 8, 8 * 6, 3, 4},
                          Case{32764, 1, 5 * 12, 5, 2}}) {
        SCOPED_TRACE(testing::Message() << "run seeds " << c.runSeed1 << ", " << c.runSeed3);
        const std::vector<MeshPoint> wire = LatheWireScene::wireVertices(c.runSeed1, c.runSeed3);
        ASSERT_EQ(wire.size(), 4 * c.quads);
        size_t q = 0;
        for (int s = 0; s < 24; s += c.rowStride) {
            for (int t = 0; t < 23; t += c.pointStride, ++q) {
                // Next row at t, next row at t + 1, this row at t + 1, this row at t; row 23 joins row 0.
                const int next = (s + 1) % 24;
                const MeshPoint expected[4] = {{next, t}, {next, t + 1}, {s, t + 1}, {s, t}};
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(wire[4 * q + k].row, expected[k].row) << "quad " << q << " corner " << k;
                    EXPECT_EQ(wire[4 * q + k].point, expected[k].point) << "quad " << q << " corner " << k;
                }
            }
        }
        for (const MeshPoint& at : wire) {
            EXPECT_LT(at.row, 24);
            EXPECT_LT(at.point, 24);
        }
    }
    // Strides 5 and 5 touch rows 0, 5, 10, 15, 20 (and the rows after them) and the same points.
    std::set<int> rows, points;
    for (const MeshPoint& at : LatheWireScene::wireVertices(4, 4)) {
        rows.insert(at.row);
        points.insert(at.point);
    }
    EXPECT_EQ(rows, (std::set<int>{0, 1, 5, 6, 10, 11, 15, 16, 20, 21}));
    EXPECT_EQ(points, (std::set<int>{0, 1, 5, 6, 10, 11, 15, 16, 20, 21}));
}

TEST(LatheWireSpin, AnEvenFirstSeedTurnsByTheSecondSeedsParityAnOddOneBackwardsByTheThirds) {
    EXPECT_FLOAT_EQ(LatheWireScene::spinDegrees(1.0f, 2, 7, 0), 600.0f);
    EXPECT_FLOAT_EQ(LatheWireScene::spinDegrees(1.0f, 2, 8, 1), 0.0f);
    EXPECT_FLOAT_EQ(LatheWireScene::spinDegrees(0.5f, 3, 0, 9), -300.0f);
    EXPECT_FLOAT_EQ(LatheWireScene::spinDegrees(0.5f, 3, 1, 4), 0.0f);
}

class LatheWireGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::beginLatheFrame(0.0f)) << "no headless GL context on Mesa";
        LatheScene::prepare();
        appState.runSeed1 = 4;  // strides 5 and 5: 25 quads, 100 vertices a copy
        appState.runSeed3 = 9;
    }
};

TEST_F(LatheWireGL, FiftyStripsOfOneHundredVerticesAndFiftyGeneratorDraws) {
    appState.orderSeed1 = 2;  // even, with an even second seed: no spin
    appState.orderSeed2 = 14;
    appState.orderSeed3 = 7;
    setRandomSeed(23);
    float jitter[50];
    for (float& k : jitter) k = (randomFloat() + 1.0f) * 1.085f;
    const uint32_t after = randomState();
    setRandomSeed(23);

    GLfloat camera[16];
    const auto primitives = test::captureWideEyeSpace([&] {
        LatheWireScene::draw(0.3f);
        glGetFloatv(GL_MODELVIEW_MATRIX, camera);
    });
    EXPECT_EQ(randomState(), after) << "the scene must draw exactly 50 values";
    // A strip of 100 vertices is 99 segments, each starting where the last ended; 50 of them.
    ASSERT_EQ(primitives.size(), 50u * 99u);
    const Vec3 grey{0.85f, 0.85f, 0.85f};
    for (size_t copy = 0; copy < 50; ++copy) {
        SCOPED_TRACE(testing::Message() << "copy " << copy);
        const auto& first = primitives[copy * 99];
        // Copy q stands at ((q mod 5) 10 - 40, 0, 2.4 q - 45), unturned, scaled by its draw: its first
        // vertex (row 1, point 0 of the mesh) lands there plus k times that mesh point.
        const Vec3 corner = LatheWireScene::latheMesh().rows[1][0];
        const float k = jitter[copy];
        const Vec3 world = Vec3{static_cast<float>(copy % 5) * 10.0f - 40.0f, 0.0f, 2.4f * copy - 45.0f} + corner * k;
        const Vec3 expected{camera[0] * world.x + camera[4] * world.y + camera[8] * world.z + camera[12],
                            camera[1] * world.x + camera[5] * world.y + camera[9] * world.z + camera[13],
                            camera[2] * world.x + camera[6] * world.y + camera[10] * world.z + camera[14]};
        EXPECT_LT((first.vertices[0].eye - expected).length(), 3 * test::kWideEyeTolerance);
        for (size_t s = 1; s < 99; ++s) {
            const auto& segment = primitives[copy * 99 + s];
            ASSERT_LT((segment.vertices[0].eye - primitives[copy * 99 + s - 1].vertices[1].eye).length(), 1e-3f) << "segment " << s;
        }
        EXPECT_NEAR(first.vertices[0].r, grey.x, 1e-6f);
        EXPECT_EQ(first.vertices[0].a, 1.0f);
    }
}

TEST_F(LatheWireGL, TheStripFollowsTheRunSeedsItIsDrawnWith) {
    // The strip is kept between frames; new run seeds (as the lab may set) give the new strides.
    for (const auto& [seed1, seed3, vertices] : {std::tuple{4, 9, 100}, std::tuple{0, 5, 2208}, std::tuple{7, 3, 8 * 6 * 4}}) {
        appState.runSeed1 = seed1;
        appState.runSeed3 = seed3;
        const auto primitives = test::captureWideEyeSpace([] { LatheWireScene::draw(0.5f); });
        EXPECT_EQ(primitives.size(), 50u * (vertices - 1)) << "run seeds " << seed1 << ", " << seed3;
    }
}

TEST_F(LatheWireGL, TheOrderSeedsPlaceTheCameraAtTheirDistance) {
    struct Case {
        float p;
        int seed1, seed2, seed3;
    };
    for (const Case& c : {Case{0.0f, 0, 0, 0}, Case{0.3f, 37, 12, 8}, Case{0.9f, 24, 7, 19}, Case{1.0f, 32767, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " seeds " << c.seed1 << ", " << c.seed2 << ", " << c.seed3);
        appState.orderSeed1 = c.seed1;
        appState.orderSeed2 = c.seed2;
        appState.orderSeed3 = c.seed3;
        LatheWireScene::draw(c.p);
        // Each seed's last digit tenths minus a half, times fmod(seed1, 25) + 5; looking at a point
        // circling the origin, the up vector leaning in z.
        const float d = static_cast<float>(c.seed1 % 25 + 5);
        const Vec3 eye{(c.seed1 % 10 * 0.1f - 0.5f) * d, (c.seed2 % 10 * 0.1f - 0.5f) * d, (c.seed3 % 10 * 0.1f - 0.5f) * d};
        const Vec3 target{5 * std::sin(19 * c.p), 0, 5 * std::cos(15 * c.p)};
        const Vec3 up{0, 1, 0.5f * std::sin(static_cast<float>(c.seed1 % 10) * 0.5f * c.p * 14)};
        test::ModelviewModel model;
        model.lookAt(eye, target, up);
        test::expectModelview(model, 2e-5);
    }
}

TEST_F(LatheWireGL, LeavesTexturingOnDepthTestOffAndAdditiveBlending) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPushMatrix();  // the copies push and pop in pairs: the stack depth is as found
    const GLint depthBefore = test::integerState(GL_MODELVIEW_STACK_DEPTH);
    LatheWireScene::draw(0.8f);
    EXPECT_EQ(test::integerState(GL_MODELVIEW_STACK_DEPTH), depthBefore);
    glPopMatrix();
    EXPECT_TRUE(test::enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(test::enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(test::enabled(GL_BLEND));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_EQ(test::floatState(GL_LINE_WIDTH), 3.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(LatheWireLab, GreyWireOverTheWhiteTarget) {
    const test::LabRun run = test::runSceneLab(
        "lathe-wire", {"--frames", "2", "--progress", "0.2:0.6", "--order-seeds", "3,5,8", "--run-seeds", "4,0,4", "--scene-rand-seed", "23"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 2u);
    for (const test::LabPicture& frame : run.frames) {
        int white = 0, grey = 0, other = 0;
        for (size_t i = 0; i < frame.rgba.size(); i += 4) {
            const uint8_t* p = &frame.rgba[i];
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
            else if (p[0] == 217 && p[1] == 217 && p[2] == 217) ++grey;  // 0.85, drawn opaque
            else ++other;
        }
        EXPECT_GT(grey, 2000) << "no wire in view";
        EXPECT_GT(white, grey) << "the wire should not cover the target";
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
}  // namespace vesk
