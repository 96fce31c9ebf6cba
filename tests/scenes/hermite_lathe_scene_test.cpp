// HermiteLatheScene: the nine-point path profile (the collapsed disc at p = 0, the tall vase at
// p = 1), what the order seeds choose (camera, tint with its always-zero blue, texture), and on
// Mesa the opaque tinted surface, the texture it binds and the state it leaves.
#include "platform/gl.h"
#include "scenes/curves.h"
#include "scenes/hermite_lathe_scene.h"
#include "scenes/lathe_scene.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/scenes/lathe_test_gl.h"
#include "texgen/texture.h"
#include "texgen/texture_upload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace vesk {
namespace {

using test::expectVec;

TEST(HermiteLatheProfile, AtTheStartItCollapsesToATinyDiscAtHeightSix) {
    // s = 0: every path point but the last is (0.0041, 0, 0), the last is the origin.
    const LatheProfile disc = HermiteLatheScene::profile(0.0f);
    for (int c = 0; c < kLathePoints; ++c) {
        SCOPED_TRACE(testing::Message() << "point " << c);
        EXPECT_EQ(disc[c].y, 6.0f);
        EXPECT_EQ(disc[c].z, 0.0f);
        EXPECT_GE(disc[c].x, 0.0f);
        // The segment before the last point bulges by at most 4/27 of its height (its end tangent
        // points down to the origin): a radius of at most about 0.07.
        EXPECT_LE(disc[c].x, 15.0f * 0.0041f * (1.0f + 4.0f / 27.0f) + 1e-6f);
    }
    // Up to u = 0.75 (point 29) the path is flat at 0.0041; the last segment falls towards the origin.
    for (int c = 0; c < 30; ++c) EXPECT_NEAR(disc[c].x, 0.0615f, 1e-6f) << "point " << c;
    EXPECT_GT(disc[32].x, 0.0615f);
    EXPECT_LT(disc[39].x, 0.02f);
}

TEST(HermiteLatheProfile, FollowsThePathOfPoweredSinesAndRisesWithProgress) {
    for (float p : {0.35f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "p " << p);
        const float s = std::sin(1.8f * p);
        // The path as written out: powers 15, 10, 6, 5, 4, 3, 1, 3 lifted by 0.0041, then 6 unlifted.
        Path path;
        for (int k : {15, 10, 6, 5, 4, 3, 1, 3}) path.addPoint({std::pow(s, static_cast<float>(k)) + 0.0041f, 0, 0});
        path.addPoint({std::pow(s, 6.0f), 0, 0});
        const LatheProfile profile = HermiteLatheScene::profile(p);
        for (int c = 0; c < kLathePoints; ++c) {
            const float u = 0.025f * static_cast<float>(c);
            expectVec(profile[c], 15.0f * path.evaluate(u).x, 46.0f * p * u + 6.0f, 0.0f);
        }
        // Point 0 is the first path point: 15 (s^15 + 0.0041).
        EXPECT_NEAR(profile[0].x, 15.0f * (std::pow(s, 15.0f) + 0.0041f), 1e-5f);
    }
    EXPECT_NEAR(HermiteLatheScene::profile(1.0f)[39].y, 46.0f * 0.975f + 6.0f, 1e-4f);
}

TEST(HermiteLatheLook, TheOrderSeedsChooseCameraTintAndTexture) {
    struct Case {
        int seed1, seed2, seed3;
        float targetHeight, red, green;
        int texture;
    };
    // red = max(0.3 k + 0.2, 0.5) with k = seed3 mod 10; green = 0.25 j + 0.35 with j = seed2 mod 10.
    for (const Case& c : {Case{0, 0, 0, 8, 0.5f, 0.35f, 0}, Case{3, 17, 13, 13, 1.1f, 2.1f, 6},
                          Case{12, 30, 31, 8, 0.5f, 0.35f, 3}, Case{32767, 32766, 32765, 8, 1.7f, 1.85f, 5}}) {
        SCOPED_TRACE(testing::Message() << "seeds " << c.seed1 << " " << c.seed2 << " " << c.seed3);
        const HermiteLatheScene::Look look = HermiteLatheScene::look(c.seed1, c.seed2, c.seed3);
        EXPECT_EQ(look.targetHeight, c.targetHeight);
        EXPECT_NEAR(look.tint[0], c.red, 1e-6f);
        EXPECT_NEAR(look.tint[1], c.green, 1e-6f);
        EXPECT_EQ(look.tint[2], 0.0f);  // the blue comes out 0 for every seed
        EXPECT_EQ(look.textureIndex, c.texture);
        // The eye is spherical(2.31 a + 1, 51.72 a, 51.72 b): its distance from the origin is 2.31 a + 1.
        EXPECT_NEAR(look.eye.length(), 2.31f * static_cast<float>(c.seed1 % 10) + 1.0f, 1e-5f);
    }
    expectVec(HermiteLatheScene::look(10, 0, 7).eye, 0.0f, 0.0f, 1.0f);  // a = 0: straight up the z axis
}

// Stand-in set 0: texture i is an opaque grey of 30 (i + 1), so a pixel names the texture it sampled.
class HermiteLatheGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::beginLatheFrame(0.0f)) << "no headless GL context on Mesa";
        static TextureSet set;
        static bool made = false;
        if (!made) {
            for (int i = 0; i < TextureSet::size; ++i) {
                Texture& texture = set.textures[i];
                texture.allocate(8, 8);
                const uint32_t grey = static_cast<uint32_t>(30 * (i + 1));
                for (int k = 0; k < 64; ++k) texture.pixels[k] = 0xFF000000u | grey << 16 | grey << 8 | grey;
                upload(texture);
            }
            made = true;
        }
        appState.textureSets[0] = &set;
        LatheScene::prepare();
    }
};

TEST_F(HermiteLatheGL, TheSurfaceIsOpaqueInTheTintTimesTheSeedTexture) {
    // orderSeed3 = 13: k = 3 (red max(1.1, 0.5) clamps to 1), texture 13 mod 7 = 6 (grey 210);
    // orderSeed2 = 11: j = 1, green 0.6, target height 13; orderSeed1 = 0: eye (0, 0, 1).
    appState.orderSeed1 = 0;
    appState.orderSeed2 = 11;
    appState.orderSeed3 = 13;
    glEnable(GL_BLEND);  // left by an earlier scene; the surface is drawn with blending off
    LatheScene::draw(0.0f, 0);  // the working grid holds another scene's object before this frame
    test::beginLatheFrame(0.0f);
    HermiteLatheScene::draw(0.8f, 4);
    const std::vector<test::Rgb> pixels = test::readRgbFrame();
    const test::Rgb tinted{210, static_cast<int>(std::lround(0.6f * 210)), 0};
    int surface = 0, other = 0;
    for (const test::Rgb& p : pixels) {
        if (p == test::Rgb{0, 0, 0}) continue;
        if (test::near(p, tinted, 1)) ++surface;
        else ++other;
    }
    EXPECT_GT(surface, 2000) << "the object is not in view";
    EXPECT_EQ(other, 0) << "the surface is not one opaque colour";
    EXPECT_EQ(test::integerState(GL_TEXTURE_BINDING_2D),
              static_cast<GLint>(appState.textureSets[0]->textures[6].glName));
}

TEST_F(HermiteLatheGL, TheSeedsPlaceTheCameraAndTheObjectTurnsThirtyDegreesAStep) {
    struct Case {
        float p;
        int n, seed1, seed2, seed3;
    };
    for (const Case& c : {Case{0.0f, 0, 3, 4, 8}, Case{0.4f, 9, 17, 5, 2}, Case{1.0f, 60, 9, 11, 31}}) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " n " << c.n);
        appState.orderSeed1 = c.seed1;
        appState.orderSeed2 = c.seed2;
        appState.orderSeed3 = c.seed3;
        HermiteLatheScene::draw(c.p, c.n);
        // spherical(2.31 a + 1, 4.31 * 12 a, 4.31 * 12 b) looking at (0, seed2 mod 6 + 8, 0).
        const float a = static_cast<float>(c.seed1 % 10), b = static_cast<float>(c.seed3 % 10);
        const Vec3 eye = spherical(2.31f * a + 1.0f, 51.72f * a, 51.72f * b);
        test::ModelviewModel model;
        model.lookAt(eye, {0, static_cast<float>(c.seed2 % 6 + 8), 0}, {0, 1, 0})
            .rotate(30.0 * c.n + 260.0 * c.p + 30.0, 0, 0, 1);
        test::expectModelview(model);
    }
}

TEST_F(HermiteLatheGL, LeavesBlendingOnWithTheColourBlendAndTexturingOn) {
    appState.orderSeed1 = 4;
    appState.orderSeed2 = 2;
    appState.orderSeed3 = 9;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    HermiteLatheScene::draw(0.5f, 1);
    EXPECT_TRUE(test::enabled(GL_BLEND));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_COLOR);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_TRUE(test::enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(test::enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(test::enabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(test::enabled(GL_TEXTURE_GEN_T));
    EXPECT_EQ(test::integerState(GL_TEXTURE_BINDING_2D),
              static_cast<GLint>(appState.textureSets[0]->textures[2].glName));  // 9 mod 7
    const auto colour = test::floatState4(GL_CURRENT_COLOR);  // the tint (max(2.9, 0.5), 0.85, 0), alpha 1, unclamped
    EXPECT_NEAR(colour[0], 2.9f, 1e-6f);
    EXPECT_NEAR(colour[1], 0.85f, 1e-6f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vesk
