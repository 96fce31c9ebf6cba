// SpriteStreamScene: the stream points from interleaved crand and scene generator draws, what the
// order seeds make of the roll (a zero up vector when orderSeed2 mod 45 = 0), size and textures;
// on Mesa: one billboard a point, in order, where the rising column puts it (GL feedback), the
// texture cycles and the empty picture of the zero up vector (pixels), and the state it leaves.
#include "scenes/sprite_stream_scene.h"

#include "platform/crand.h"
#include "scenes/scene_constants.h"
#include "scenes/scene_random.h"
#include "scenes/seed_colour.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/scene_frame.h"
#include "tests/support/headless_gl.h"
#include "tests/support/lab_checks.h"
#include "texgen/texture.h"
#include "texgen/texture_upload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vesk {
namespace {

using test::expectVec;

TEST(SpriteStreamBuild, EachPointTakesOneCrandDrawThenThreeSceneDraws) {
    auto stream = std::make_unique<SpriteStream>();
    csrand(1234);
    setRandomSeed(555);
    buildSpriteStream(*stream);
    const uint32_t crandAfter = crandState(), sceneAfter = randomState();
    expectVec(stream->direction, 0, 1, 0, 0);

    csrand(1234);
    setRandomSeed(555);
    for (int k = 0; k < kStreamPointCount; ++k) {
        const float width = static_cast<float>(crand() % 170 + 12);
        const float x = (randomFloat() - 0.5f) * width;
        randomFloat();  // the cube's y, replaced by the height
        const float z = (randomFloat() - 0.5f) * width;
        const Vec3& p = stream->points[k];
        ASSERT_EQ(p.x, x) << "point " << k;
        ASSERT_EQ(p.y, 0.5f * static_cast<float>(k) - 100) << "point " << k;
        ASSERT_EQ(p.z, z) << "point " << k;
        ASSERT_LE(std::fabs(p.x), 90.5f);
    }
    EXPECT_EQ(crandState(), crandAfter) << "350 crand draws";
    EXPECT_EQ(randomState(), sceneAfter) << "1,050 scene generator draws";
    EXPECT_EQ(stream->points[0].y, -100);
    EXPECT_EQ(stream->points[kStreamPointCount - 1].y, 74.5f);
}

TEST(SpriteStreamLook, UpVectorFromTheSeedColourSignedByOrderSeed1) {
    struct Case {
        int32_t seed1, seed2, seed3;
        Vec3 direction;  // before normalising; zero stays zero
    };
    for (Case c : {Case{0, 0, 0, {0, 0, 0}}, Case{3, 45, 8, {0, 0, 0}}, Case{2, 900, 5, {0, 0, 0}},
                   Case{18, 25, 7, {0.8f, 0.5f, 1.15f}}, Case{19, 25, 7, {-0.9f, -0.5f, -1.15f}},
                   Case{0, 1, 0, {0, 0.1f, 0.45f}}, Case{31, 46, 10, {-0.1f, -0.6f, -0.45f}}}) {
        SCOPED_TRACE(testing::Message() << c.seed1 << "," << c.seed2 << "," << c.seed3);
        const Vec3 up = streamUp(c.seed1, c.seed2, c.seed3);
        const float length = c.direction.length();
        if (length == 0) expectVec(up, 0, 0, 0, 0);
        else expectVec(up, c.direction.x / length, c.direction.y / length, c.direction.z / length);
    }
}

TEST(SpriteStreamLook, HalfSizeAndTextureCyclesFromTheSeeds) {
    for (auto [seed2, half] : {std::pair{0, 0.3f}, std::pair{19, 3.72f}, std::pair{20, 0.3f}, std::pair{45, 1.2f}})
        EXPECT_NEAR(streamHalfSize(seed2), half, 1e-6f) << "orderSeed2 " << seed2;
    struct Case {
        int32_t seed3;
        int32_t textures[10];  // of sprites 0..9
    };
    for (Case c : {Case{0, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}}, Case{3, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
                   Case{1, {5, 6, 7, 5, 6, 7, 5, 6, 7, 5}}, Case{32767, {5, 6, 7, 5, 6, 7, 5, 6, 7, 5}}}) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(streamTextureIndex(i, c.seed3), c.textures[i]) << "orderSeed3 " << c.seed3;
    }
}

// ---- On Mesa ----

constexpr int kWidth = 320, kHeight = 240;

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The window position of a world point for the stream's camera (eye (0, 95, 0) looking at the
// origin) with the given up hint and vertical field of view, worked out here independently of GL.
struct StreamView {
    Vec3 side, up, forward{0, -1, 0};
    float focal;

    StreamView(Vec3 upHint, float fovyDegrees) : focal(1 / std::tan(fovyDegrees / 2 * kScenePi / 180)) {
        Vec3 s = forward.cross(upHint);
        side = s.normalize();
        up = side.cross(forward);
    }
    float distance(const Vec3& p) const { return dot(forward, p - Vec3{0, 95, 0}); }
    Vec3 window(const Vec3& p) const {
        const Vec3 d = p - Vec3{0, 95, 0};
        const float depth = dot(forward, d);
        return {(focal / (4.0f / 3.0f) * dot(side, d) / depth + 1) * kWidth / 2,
                (focal * dot(up, d) / depth + 1) * kHeight / 2, 0};
    }
    float pixelsPerUnit(const Vec3& p) const { return focal * kHeight / 2 / distance(p); }
};

constexpr uint32_t kBlue = 0xFFFF0000u, kGreen = 0xFF00FF00u, kRed = 0xFF0000FFu;  // low byte red

class SpriteStreamGLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::openHeadlessGL(kWidth, kHeight)) << "no headless GL context on Mesa";
        // Set 4 stand-in: textures 0..3 blue, 4 green, 5..7 red, so the pixels tell the cycle.
        textures = std::make_unique<TextureSet>();
        for (int t = 0; t < TextureSet::size; ++t) {
            Texture& texture = textures->textures[t];
            texture.allocate(8, 8);
            const uint32_t colour = t < 4 ? kBlue : t == 4 ? kGreen : kRed;
            for (int i = 0; i < 64; ++i) texture.pixels[i] = colour;
        }
        upload(*textures);
        appState.textureSets[4] = textures.get();
        csrand(16019);
        setRandomSeed(kSceneRandomStartState);  // the same stream whichever tests ran before
        SpriteStreamScene::prepare();
    }
    void SetUp() override { test::beginSceneFrame(kWidth, kHeight); }
    static void setSeeds(int32_t s1, int32_t s2, int32_t s3) {
        appState.orderSeed1 = s1;
        appState.orderSeed2 = s2;
        appState.orderSeed3 = s3;
    }
    static inline std::unique_ptr<TextureSet> textures;
};

TEST_F(SpriteStreamGLTest, OneFacingBillboardAPointWhereTheRisingColumnPutsIt) {
    // A 170 degree view keeps every sprite in front of the eye on screen.
    constexpr float kFovy = 170;
    struct Case {
        int32_t seed1, seed2, seed3;
        float progress;
        int whole;    // sprites 0..whole-1 lie wholly in view, more than 10 units ahead
        int inFront;  // sprites 0..inFront-1 lie ahead of the eye or level with it; only they can come back
    };
    // Progress 0.3 lifts the column by 30: sprites 330..349 reach or pass the eye's height and are
    // clipped away; those before 310 stay well ahead; those between come back clipped. Progress 1
    // lifts it by 100: every sprite from 190 on (y above -5 before the move) has passed the eye.
    for (Case c : {Case{0, 20, 0, 0, 350, 350}, Case{19, 25, 7, 0, 350, 350}, Case{0, 20, 0, 0.3f, 310, 331},
                   Case{1, 39, 0, 0.3f, 310, 331}, Case{0, 20, 0, 1, 171, 191}}) {
        SCOPED_TRACE(testing::Message() << c.seed1 << "," << c.seed2 << "," << c.seed3 << " at " << c.progress);
        setSeeds(c.seed1, c.seed2, c.seed3);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(kFovy, 4.0 / 3.0, 0.01, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        auto primitives = test::feedback([&] { SpriteStreamScene::draw(c.progress); });
        const size_t wholeTriangles = 2 * static_cast<size_t>(c.whole);  // Mesa feeds each quad back as two
        ASSERT_GE(primitives.size(), wholeTriangles);
        EXPECT_LE(primitives.size(), 2 * static_cast<size_t>(c.inFront));  // a clipped quad is at most two polygons
        primitives.resize(wholeTriangles);
        const auto quads = test::joinQuads(primitives);
        const StreamView view(streamUp(c.seed1, c.seed2, c.seed3), kFovy);
        const float half = streamHalfSize(c.seed2);
        const float sx[] = {-1, 1, 1, -1}, sy[] = {-1, -1, 1, 1}, ts[] = {0, 1, 1, 0}, tt[] = {0, 0, 1, 1};
        for (int i = 0; i < c.whole; ++i) {
            const Vec3 position = SpriteStreamScene::stream().points[i] + Vec3{0, 100 * c.progress, 0};
            const Vec3 centre = view.window(position);
            const float size = half * view.pixelsPerUnit(position);
            for (int k = 0; k < 4; ++k) {
                const test::FedVertex* v = test::cornerAt(quads[i], ts[k], tt[k]);
                ASSERT_TRUE(v) << "sprite " << i << ", corner " << k;
                ASSERT_NEAR(v->x, centre.x + sx[k] * size, 0.02f) << "sprite " << i << ", corner " << k;
                ASSERT_NEAR(v->y, centre.y + sy[k] * size, 0.02f) << "sprite " << i << ", corner " << k;
                ASSERT_EQ(v->r, 1.0f);
            }
        }
    }
}

// Counts the lit pixels by the colours they show.
struct Lit {
    int any = 0, red = 0, green = 0, blue = 0;
};
Lit litPixels(const test::FramePixels& frame) {
    Lit lit;
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        const uint8_t* p = &frame.rgba[i];
        lit.any += p[0] + p[1] + p[2] > 0;
        lit.red += p[0] > 0;
        lit.green += p[1] > 0;
        lit.blue += p[2] > 0;
    }
    return lit;
}

TEST_F(SpriteStreamGLTest, TexturesCycleByOrderSeed3AndTheZeroUpVectorDrawsNothing) {
    // orderSeed3 mod 3 = 0: textures 0..4 (blue and green), never 5..7 (red).
    setSeeds(0, 10, 0);
    SpriteStreamScene::draw(0);
    Lit lit = litPixels(test::readFrame(kWidth, kHeight));
    EXPECT_GT(lit.blue, 2000);
    EXPECT_GT(lit.green, 200);
    EXPECT_EQ(lit.red, 0);

    // Otherwise textures 5..7 only.
    test::beginSceneFrame(kWidth, kHeight);
    setSeeds(0, 10, 1);
    SpriteStreamScene::draw(0);
    lit = litPixels(test::readFrame(kWidth, kHeight));
    EXPECT_GT(lit.red, 2000);
    EXPECT_EQ(lit.green + lit.blue, 0);

    // orderSeed2 mod 45 = 0: the camera gets the zero up vector and every sprite collapses.
    for (int32_t seed2 : {0, 45, 90}) {
        test::beginSceneFrame(kWidth, kHeight);
        setSeeds(0, seed2, 0);
        SpriteStreamScene::draw(0.3f);
        EXPECT_EQ(litPixels(test::readFrame(kWidth, kHeight)).any, 0) << "orderSeed2 " << seed2;
    }
}

TEST_F(SpriteStreamGLTest, LeavesBlendingDepthTestAndTexturingOn) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    for (auto [seed3, last] : {std::pair{0, 4}, std::pair{2, 6}}) {  // sprite 349's texture
        setSeeds(0, 10, seed3);
        SpriteStreamScene::draw(0.5f);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
        EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
        EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), textures->textures[last].glName);
        const auto colour = test::floatState4(GL_CURRENT_COLOR);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4);
    }
}

// ---- Through the scene lab ----

// Through the scene lab: the whole loading sequence, then the scene over the lab's white clear.
// Its drawing is purely additive, so white stays white.
TEST(SpriteStreamLab, DrawsAdditivelyAfterTheRealLoading) {
    test::expectLabFramesStayWhite("sprite-stream", {"--frames", "3", "--progress", "0:0.6", "--order-seeds", "3,13,2"}, 3);
}

}  // namespace
}  // namespace vesk
