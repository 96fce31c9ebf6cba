// LatheScene and the shared lathe surface: the four profiles (the mode-1 cup at p = 0), the
// revolve's turns, the quads' corners, normals and rim corners; on Mesa, the violet translucency
// over a grey background with the rims fading to black, and the state the scene leaves.
#include "platform/gl.h"
#include "scenes/lathe_scene.h"
#include "scenes/lathe_surface.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/scenes/lathe_test_gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vesk {
namespace {

using test::expectVec;

TEST(LatheProfile, ModeOneAtTheStartIsACupOpeningUpwardFromTheAxis) {
    const LatheProfile cup = LatheScene::profile(0.0f, 1);
    for (int c = 0; c < kLathePoints; ++c) {
        SCOPED_TRACE(testing::Message() << "point " << c);
        const float v = 0.025f * static_cast<float>(c);
        expectVec(cup[c], 2.5f * v * v, 10.0f * v + 6.0f, 0.0f);
    }
    expectVec(cup[0], 0.0f, 6.0f, 0.0f);
    expectVec(cup[39], 2.3765625f, 15.75f, 0.0f);
}

TEST(LatheProfile, EachModeHasItsHeightsAndDepth) {
    // Point 0 (v = 0) and point 20 (v = 0.5) of each mode; heights use 3.145962 and 13.145962.
    struct Case {
        int mode;
        float p;
        float height0, height20, z;
    };
    for (const Case& c : {Case{0, 0.3f, 6.0f, 10.0f * std::sin(3.145962f * 0.5f) + 6.0f, 0.0f},
                          Case{1, 0.7f, 6.0f, 11.0f, 0.0f},
                          Case{2, 0.5f, 4.0f, 11.0f * std::sin(3.145962f * 0.5f) + 4.0f, 0.0f},
                          Case{3, 0.4f, 19.0f, 10.0f * std::cos(13.145962f * 0.5f) + 9.0f, 0.1f * std::cos(0.72f)}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        const LatheProfile profile = LatheScene::profile(c.p, c.mode);
        EXPECT_NEAR(profile[0].y, c.height0, 1e-5f);
        EXPECT_NEAR(profile[20].y, c.height20, 1e-5f);
        for (const Vec3& point : profile) EXPECT_FLOAT_EQ(point.z, c.z);
    }
    // Mode 0's radius at point 0 is 2 sin(5.8 p) + 3.5; mode 3's 2 sin(7.8 p) + 3.5.
    EXPECT_NEAR(LatheScene::profile(0.3f, 0)[0].x, 2.0f * std::sin(1.74f) + 3.5f, 1e-5f);
    EXPECT_NEAR(LatheScene::profile(0.4f, 3)[0].x, 2.0f * std::sin(3.12f) + 3.5f, 1e-5f);
    // Mode 2 at p = 0, point 1: w = sin((fmod(cos 1, 0.15) + 0.175) 0.1 + 1), radius 9 w sin 5.
    const float w = std::sin((std::fmod(std::cos(1.0f), 0.15f) + 0.175f) * 0.1f + 1.0f);
    EXPECT_NEAR(LatheScene::profile(0.0f, 2)[1].x, 9.0f * w * std::sin(5.0f), 1e-5f);
}

TEST(LatheProfile, TheEyeStartsBehindTheOriginOnTheNegativeZAxis) {
    // r = -15 at p = 0: spherical(-15, 0, 0) is (0, 0, -15).
    expectVec(LatheScene::eye(0.0f), 0.0f, 0.0f, -15.0f);
    // At p = 1 the radius is 8 cos 8 sin^2 8 - 5.25, still negative.
    const float s = std::sin(8.0f);
    EXPECT_NEAR(LatheScene::eye(1.0f).length(), -(8.0f * std::cos(8.0f) * s * s - 5.25f), 1e-4f);
}

TEST(LatheRevolve, RowsTurnByATenthOfPiTwiceRound) {
    LatheGrid grid;
    grid.rows[0][3] = {2.0f, 5.0f, 0.0f};
    grid.rows[0][7] = {1.0f, -1.0f, 0.5f};
    revolve(grid);
    expectVec(grid.rows[0][3], 2.0f, 5.0f, 0.0f);  // row 0 is turned by 0
    expectVec(grid.rows[0][7], 1.0f, -1.0f, 0.5f);
    expectVec(grid.rows[5][3], 0.0f, 5.0f, 2.0f, 2e-5f);    // a quarter turn: (r, h, 0) to (0, h, r)
    expectVec(grid.rows[10][3], -2.0f, 5.0f, 0.0f, 2e-5f);  // half a turn
    expectVec(grid.rows[15][3], 0.0f, 5.0f, -2.0f, 3e-5f);
    for (int round : {20, 30}) {  // a whole turn lands back where rows 0 and 10 are
        expectVec(grid.rows[round][3], grid.rows[round - 20][3].x, 5.0f, grid.rows[round - 20][3].z, 5e-5f);
        expectVec(grid.rows[round][7], grid.rows[round - 20][7].x, -1.0f, grid.rows[round - 20][7].z, 5e-5f);
    }
    // Row 1 = row 0 through setRotation(0, pi/10, 0): x' = cos b x - sin b z, z' = sin b x + cos b z.
    const float b = 0.025f * 12.566368f;
    expectVec(grid.rows[1][7], std::cos(b) - 0.5f * std::sin(b), -1.0f, std::sin(b) + 0.5f * std::cos(b));
}

TEST(LatheSurface, QuadsJoinTheNextRowToThisOneWithAUnitNormal) {
    LatheGrid grid;
    grid.rows[0] = LatheScene::profile(0.6f, 0);
    revolve(grid);
    for (int m : {0, 17, 39}) {
        for (int o : {1, 20, 38}) {
            SCOPED_TRACE(testing::Message() << "m " << m << " o " << o);
            const LatheQuad quad = latheQuad(grid, m, o);
            const int next = (m + 1) % kLatheRows;  // row 39's quads join back to row 0
            expectVec(quad.a, grid.rows[next][o].x, grid.rows[next][o].y, grid.rows[next][o].z, 0.0f);
            expectVec(quad.b, grid.rows[next][o + 1].x, grid.rows[next][o + 1].y, grid.rows[next][o + 1].z, 0.0f);
            expectVec(quad.c, grid.rows[m][o + 1].x, grid.rows[m][o + 1].y, grid.rows[m][o + 1].z, 0.0f);
            expectVec(quad.d, grid.rows[m][o].x, grid.rows[m][o].y, grid.rows[m][o].z, 0.0f);
            // normalize((B - A) x (C - A)): unit length, square to both edges, same sense.
            const Vec3 ab = quad.b - quad.a, ac = quad.c - quad.a;
            const Vec3 n = quad.normal;
            EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
            EXPECT_NEAR(n.x * ab.x + n.y * ab.y + n.z * ab.z, 0.0f, 1e-4f * ab.length());
            EXPECT_NEAR(n.x * ac.x + n.y * ac.y + n.z * ac.z, 0.0f, 1e-4f * ac.length());
            const Vec3 raw = ab.cross(ac);
            EXPECT_GT(n.x * raw.x + n.y * raw.y + n.z * raw.z, 0.0f);
        }
    }
    // A flat quad (every point on the axis) gets the zero normal rather than a division by zero.
    LatheGrid flat;
    revolve(flat);
    expectVec(latheQuad(flat, 3, 4).normal, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(LatheSurface, OnlyTheOuterCornersOfTheEndQuadsAreRim) {
    // A and D of o = 1 sit on profile point 1; B and C of o = 38 on point 39.
    for (int o = kLatheFirstQuad; o <= kLatheLastQuad; ++o) {
        for (int corner = 0; corner < 4; ++corner) {
            const bool expected = (o == 1 && (corner == 0 || corner == 3)) || (o == 38 && (corner == 1 || corner == 2));
            EXPECT_EQ(isLatheRimCorner(o, corner), expected) << "o " << o << " corner " << corner;
        }
    }
    EXPECT_EQ(kLatheQuadCount, 1520);
}

class LatheSceneGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::beginLatheFrame(kGrey / 255.0f)) << "no headless GL context on Mesa";
        // The environment map is whatever texture is bound: an opaque white one shows the colours.
        environment_ = test::makeSolidTexture(255, 255, 255);
        LatheScene::prepare();
        appState.orderSeed1 = 1;   // mode 1, the cup
        appState.orderSeed3 = 10;  // no sideways shift
    }
    static constexpr int kGrey = 64;
    GLuint environment_ = 0;
};

TEST_F(LatheSceneGL, TheCupIsTranslucentVioletOverTheBackgroundWithBlackRims) {
    LatheScene::draw(0.0f, 0);
    const std::vector<test::Rgb> pixels = test::readRgbFrame();
    // (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) with alpha 0.2: one layer keeps 80 % of the grey and adds the
    // violet; where the far wall shows through the near one, the violet is added twice.
    const float violet[3] = {0.37254903f * 255, 0.34375f * 255, 0.44921875f * 255};
    auto layers = [&](int count) {
        float keep = 1, add = 0;
        for (int i = 0; i < count; ++i) {
            add += keep;
            keep *= 0.8f;
        }
        auto channel = [&](float v) { return static_cast<int>(std::lround(std::fmin(255.0f, v * add + kGrey * keep))); };
        return test::Rgb{channel(violet[0]), channel(violet[1]), channel(violet[2])};
    };
    const test::Rgb background{kGrey, kGrey, kGrey};
    int oneLayer = 0, twoLayers = 0, darker = 0, other = 0;
    for (const test::Rgb& p : pixels) {
        if (p == background) continue;
        if (test::near(p, layers(1), 1)) ++oneLayer;
        else if (test::near(p, layers(2), 1)) ++twoLayers;
        else if (p.r < kGrey && p.g < kGrey && p.b < kGrey) ++darker;  // fading to the black rim
        else ++other;
    }
    EXPECT_GT(oneLayer, 800);
    EXPECT_GT(twoLayers, 400);
    EXPECT_GT(darker, 20) << "the rims do not fade to black";
    // Only the rim gradients (violet to black across one quad) give other shades.
    EXPECT_LT(other, (oneLayer + twoLayers) / 5);
}

TEST_F(LatheSceneGL, LeavesAdditiveBlendingDepthAndTexturingOnWithoutBindingATexture) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    LatheScene::draw(0.4f, 3);
    EXPECT_TRUE(test::enabled(GL_BLEND));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_TRUE(test::enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(test::enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(test::enabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(test::enabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(test::integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(environment_));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_SPHERE_MAP);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LatheSceneGL, TheCameraCirclesInAndTheObjectTurnsThirtyDegreesAStep) {
    struct Case {
        float p;
        int n, seed1, seed3;
    };
    // Mode 0 (seed1 mod 4 = 0) also turns the object by 180 p about y; seed3 shifts it sideways.
    for (const Case& c : {Case{0.0f, 0, 1, 10}, Case{0.3f, 5, 0, 27}, Case{0.75f, 41, 2, 3}, Case{1.0f, 7, 4, 19},
                          Case{0.5f, 8, 7, 0}}) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " n " << c.n << " seeds " << c.seed1 << ", " << c.seed3);
        appState.orderSeed1 = c.seed1;
        appState.orderSeed3 = c.seed3;
        glLoadMatrixf(std::array<GLfloat, 16>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 1, 1}.data());  // replaced
        LatheScene::draw(c.p, c.n);
        const float s = std::sin(8.0f * c.p);
        const float r = 8.0f * std::cos(8.0f * c.p) * s * s - 15.0f * (1.0f - 0.65f * c.p);
        test::ModelviewModel model;
        model.lookAt(spherical(r, 3.0f * c.p, -6.0f * c.p), {0, 12, 0}, {0, 1, 0})
            .rotate(30.0 * c.n + 260.0 * c.p + 30.0, 0, 0, 1);
        if (c.seed1 % 4 == 0) model.rotate(180.0 * c.p, 0, 1, 0);
        model.translate(c.seed3 % 20 - 10, 0, 0);
        test::expectModelview(model);
    }
}

TEST_F(LatheSceneGL, EveryQuadIsDrawnWithItsRimCornersBlack) {
    // Through a flat projection nothing is clipped: 40 x 38 quads, the rim corners opaque black and
    // every other corner violet at alpha 0.2 (lighting is off, so the colours arrive as given).
    size_t corners = 0, black = 0, violet = 0;
    const auto primitives = test::captureWideEyeSpace([] { LatheScene::draw(0.5f, 2); });
    for (const auto& primitive : primitives) {
        ASSERT_EQ(primitive.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        for (const test::FedVertex& corner : primitive.vertices) {
            const std::array<float, 4> c = corner.colour();
            ++corners;
            if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 1) ++black;
            else if (std::fabs(c[3] - 0.2f) < 1e-3f && std::fabs(c[0] - 0.37254903f) < 1e-3f) ++violet;
        }
    }
    EXPECT_EQ(corners, black + violet) << "a corner took some other colour";
    // Quads may reach the feedback as two triangles: count rim corners per quad instead.
    const size_t perQuad = corners / kLatheQuadCount;
    ASSERT_TRUE(perQuad == 4 || perQuad == 6) << corners << " corners";
    EXPECT_EQ(corners % kLatheQuadCount, 0u);
    EXPECT_EQ(black * 4 / perQuad, 2u * 2 * kLatheRows);  // two rim corners on each end quad of every row
}

}  // namespace
}  // namespace vesk
