// ShakyGridScene: the lattice's draws and weights (the rim at distance exactly 40 included), the
// generator states its preparation leaves, the camera re-drawn every frame, the GL state a frame
// leaves, and two lab frames at one progress seen from two places.
#include "scenes/shaky_grid_scene.h"

#include "state/app_state.h"
#include "platform/crand.h"
#include "scenes/scene_random.h"
#include "texgen/texture.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/generator_steps.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/scene_frame.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vesk {
namespace {

// The frame these tests draw: 4:3, so its pixels are square.
constexpr int kFrameWidth = 512, kFrameHeight = 384;

using namespace ShakyGridScene;
using test::expectVec;

TEST(ShakyGridWeightTest, InsideTheDiscOneDrawOutsideNone) {
    struct Case {
        float distance;
        float rimFactor;  // (1 - d / 40)^2
        bool draws;
    };
    const Case cases[] = {
        {0.0f, 1.0f, true},
        {20.0f, 0.25f, true},
        {40.0f, 0.0f, true},  // weight 0, but the draw is still taken
        {40.0001f, 0.0f, false},
        {57.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        setRandomSeed(777);
        const float draw = randomFloat();
        setRandomSeed(777);
        const float weight = latticeWeight(c.distance);
        EXPECT_FLOAT_EQ(weight, c.rimFactor * (0.7f * draw + 0.5f));
        EXPECT_EQ(randomState(), test::sceneStateAfter(777, c.draws ? 1 : 0));
    }
}

TEST(ShakyGridLatticeTest, PointsAndWeightsTakeTheirDrawsInOrder) {
    constexpr uint32_t kSeed = 23;
    auto grid = std::make_unique<Grid>();
    setRandomSeed(kSeed);
    buildLattice(*grid);
    const uint32_t after = randomState();

    // Replayed from the rule: per point a height draw, then a weight draw within distance 40.
    setRandomSeed(kSeed);
    int rimPoints = 0, inside = 0;
    for (int r = 0; r < kGridSide; ++r)
        for (int c = 0; c < kGridSide; ++c) {
            const int i = r * kGridSide + c;
            const float height = 0.05f * randomFloat();
            ASSERT_EQ(grid->points[i].x, 0.3f * static_cast<float>(c - 40)) << r << "," << c;
            ASSERT_EQ(grid->points[i].y, 0.3f * height) << r << "," << c;
            ASSERT_EQ(grid->points[i].z, 0.3f * static_cast<float>(r - 40)) << r << "," << c;
            const float d = Vec3{static_cast<float>(c - 40), height, static_cast<float>(r - 40)}.length();
            float weight = 0.0f;
            if (d <= 40.0f) {
                const float rim = 1.0f - d / 40.0f;
                weight = rim * rim * (0.7f * randomFloat() + 0.5f);
                ++inside;
                if (d == 40.0f) ++rimPoints;
            }
            ASSERT_EQ(grid->weights[i], weight) << r << "," << c;
        }
    EXPECT_EQ(after, randomState());
    // The fixture reaches the rim: points such as (c - 40, r - 40) = (24, 32) whose height is
    // small enough for the distance to round to exactly 40.
    EXPECT_GT(rimPoints, 0);
    EXPECT_GT(inside, 4900);  // about pi 40^2
    EXPECT_EQ(grid->weights[0], 0.0f);                       // the corner, far outside
    EXPECT_GT(grid->weights[40 * kGridSide + 40], 0.49f);    // the centre: (1 - tiny)^2 (0.7 r + 0.5)
}

TEST(ShakyGridPrepareTest, SeedsBothGeneratorsBeforeTheDisc) {
    setRandomSeed(5);
    csrand(99);
    prepare();
    // The disc is drawn from seed 23: its first point from the first three draws (about 0.50731,
    // 0.20431, 0.42289).
    const Vec3 first = grid().discPoints[0];
    const float a = 6.283184f * 0.50731f, rho = 25.0f * 0.20431f;
    expectVec(first, rho * std::sin(a), 0.75f + 0.25f * 0.42289f, rho * std::cos(a), 2e-4f);
    // The next preparation starts from seed 23 after the disc's 1650 draws, and from crand seeded
    // with 16019, untouched since.
    EXPECT_EQ(randomState(), test::sceneStateAfter(23, 3 * kDiscPoints));
    uint32_t lcg = 16019;
    for (int i = 0; i < 3; ++i) {
        lcg = lcg * 214013u + 2531011u;
        EXPECT_EQ(crand(), static_cast<int>((lcg >> 16) & 0x7fff)) << "draw " << i;
    }
    for (const Vec3& p : grid().discPoints) {
        EXPECT_LE(std::hypot(p.x, p.z), 25.0f + 1e-4f);
        EXPECT_GE(p.y, 0.75f);
        EXPECT_LE(p.y, 1.0f + 1e-6f);
    }
}

TEST(ShakyGridCameraTest, EyeFromThreeDrawsFirstIntoZ) {
    csrand(4242);
    int draws[3];
    for (int& d : draws) d = crand() % 100 - 50;
    csrand(4242);
    const Camera camera = shakeCamera(0.5f);
    expectVec(camera.eye, 0.05f * draws[2], 0.05f * draws[1], 0.05f * draws[0]);
    expectVec(camera.target, 0, 0, -0.75f);
    // The next frame at the same progress stands elsewhere.
    const Camera next = shakeCamera(0.5f);
    EXPECT_FALSE(next.eye.x == camera.eye.x && next.eye.y == camera.eye.y && next.eye.z == camera.eye.z);
    expectVec(next.target, 0, 0, -0.75f);
    for (int i = 0; i < 200; ++i) {
        const Vec3 eye = shakeCamera(1.0f).eye;
        for (float v : {eye.x, eye.y, eye.z}) {
            EXPECT_GE(v, -2.5f);
            EXPECT_LE(v, 2.45f + 1e-6f);
        }
    }
}

class ShakyGridDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openSceneGL(kFrameWidth, kFrameHeight)) << "no headless GL context on Mesa";
        prepare();
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glLineWidth(1.0f);
    }
};

TEST_F(ShakyGridDrawTest, LeavesItsStateAndCamera) {
    test::beginSceneFrame(kFrameWidth, kFrameHeight, {0.5f, 0.5f, 0.5f, 1.0f});
    csrand(31337);
    int draws[3];
    for (int& d : draws) d = crand() % 100 - 50;
    csrand(31337);
    draw(0.5f);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_EQ(test::floatState(GL_LINE_WIDTH), 4.0f);
    GLint modes[2] = {};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(test::integerState(GL_TEXTURE_BINDING_2D)), appState.bandedDiscTexture->glName);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const auto colour = test::floatState4(GL_CURRENT_COLOR);
    EXPECT_NEAR(colour[0], 0.18f, 1e-6f);
    EXPECT_NEAR(colour[1], 0.32f, 1e-6f);
    EXPECT_NEAR(colour[2], 0.298f, 1e-6f);
    EXPECT_EQ(colour[3], 1.0f);
    // Upside down: up is -y.
    const Vec3 eye{0.05f * draws[2], 0.05f * draws[1], 0.05f * draws[0]};
    test::expectMatrixNear(test::currentModelview(), test::lookAtMatrix(eye, {0, 0, -0.75f}, {0, -1, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// What one frame sends down, caught in feedback: the strip visits each point's right-hand
// neighbour and back, then the point below, row by row (wrapping at the last column and row), each
// vertex with alpha fade x its weight; then the 550 disc quads, 0.05 to each side of their points.
TEST_F(ShakyGridDrawTest, StripAndDiscsInOrder) {
    csrand(2024);
    int draws[3];
    for (int& d : draws) d = crand() % 100 - 50;
    csrand(2024);
    const float progress = 0.97f;
    const float fade = std::sin(3.141592f * progress) * 6.0f;  // about 0.56: below 1 on the way out
    test::beginSceneFrame(kFrameWidth, kFrameHeight, {0, 0, 0, 0});
    test::useEyeSpaceProjection();
    const std::vector<test::FedPrimitive> fed = test::captureEyeSpace([&] { draw(progress); });

    test::ModelviewModel camera;
    camera.lookAt({0.05f * draws[2], 0.05f * draws[1], 0.05f * draws[0]}, {0, 0, -3 * progress * progress},
                  {0, -1, 0});
    std::vector<int> strip;  // lattice indices in strip order
    for (int i = 1; i <= kGridSide; ++i)
        for (int j = 1; j <= kGridSide; ++j)
            for (int index : {(i - 1) * kGridSide + (j - 1), (i - 1) * kGridSide + j % kGridSide,
                              (i - 1) * kGridSide + (j - 1), (i % kGridSide) * kGridSide + (j - 1)})
                strip.push_back(index);
    const size_t lines = strip.size() - 1;
    // Mesa feeds each quad back as one polygon or as two triangles.
    ASSERT_GT(fed.size(), lines);
    const size_t perDisc = (fed.size() - lines) / kDiscPoints;
    ASSERT_TRUE(perDisc == 1 || perDisc == 2);
    ASSERT_EQ(fed.size(), lines + perDisc * kDiscPoints);
    for (size_t n = 0; n < lines; ++n) {
        const test::FedPrimitive& line = fed[n];
        ASSERT_TRUE(line.token == GL_LINE_TOKEN || line.token == GL_LINE_RESET_TOKEN) << "segment " << n;
        for (int end = 0; end < 2; ++end) {
            const int index = strip[n + end];
            const test::FedVertex& v = line.vertices[end];
            ASSERT_TRUE(test::nearEye(v.eye, camera.apply(grid().points[index]))) << "segment " << n << " end " << end;
            ASSERT_EQ(v.r + v.g + v.b, 0.0f);
            ASSERT_NEAR(v.a, fade * grid().weights[index], 1e-5f) << "segment " << n << " end " << end;
        }
    }
    // Billboards face the camera, so in eye space each is a square of side 0.1 around its point:
    // every vertex fed back is one of its corners, and every corner is fed back.
    for (int k = 0; k < kDiscPoints; ++k) {
        const Vec3 centre = camera.apply(grid().discPoints[k]);
        const Vec3 corners[4] = {centre + Vec3{-0.05f, -0.05f, 0}, centre + Vec3{0.05f, -0.05f, 0},
                                 centre + Vec3{0.05f, 0.05f, 0}, centre + Vec3{-0.05f, 0.05f, 0}};
        bool seen[4] = {};
        for (size_t part = 0; part < perDisc; ++part) {
            const test::FedPrimitive& polygon = fed[lines + k * perDisc + part];
            ASSERT_EQ(polygon.token, GL_POLYGON_TOKEN);
            for (const test::FedVertex& v : polygon.vertices) {
                int corner = 0;
                while (corner < 4 && !test::nearEye(v.eye, corners[corner])) ++corner;
                ASSERT_LT(corner, 4) << "disc " << k << ": a vertex off its corners";
                seen[corner] = true;
                ASSERT_NEAR(v.g, 0.32f, 1e-5f);
            }
        }
        for (bool s : seen) ASSERT_TRUE(s) << "disc " << k;
    }
}

// Over mid grey: the black lines darken only while fade is above 0; the additive discs only brighten.
TEST_F(ShakyGridDrawTest, LinesFadeWithProgressWhileDiscsStay) {
    auto darkerAndBrighter = [](const std::vector<uint8_t>& rgba) {
        std::pair<int, int> counts{0, 0};
        for (size_t i = 0; i < rgba.size(); i += 4) {
            if (rgba[i] < 120) ++counts.first;
            if (rgba[i + 1] > 136) ++counts.second;
        }
        return counts;
    };
    for (float progress : {0.0f, 1.0f, 0.5f}) {
        SCOPED_TRACE(progress);
        // crand seed 11 puts the eye at (-0.7, -0.1, 1.2), just under the lattice, with discs in view.
        csrand(11);
        test::beginSceneFrame(kFrameWidth, kFrameHeight, {0.5f, 0.5f, 0.5f, 1.0f});
        draw(progress);
        const auto [darker, brighter] = darkerAndBrighter(test::readFrame(kFrameWidth, kFrameHeight).rgba);
        if (progress == 0.5f) EXPECT_GT(darker, 5000);
        else EXPECT_EQ(darker, 0);
        EXPECT_GT(brighter, 1000);
    }
}

// Two lab frames at the same progress: the second marks many pixels the first left white.
TEST(ShakyGridLabTest, SameProgressTwoViews) {
    const test::LabRun run = test::runSceneLab("shaky-grid", {"--frames", "2", "--progress", "0.5"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 2u);
    const test::LabPicture& a = run.frames[0];
    const test::LabPicture& b = run.frames[1];
    int marked = 0, newlyMarked = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        if (a.rgba[i] < 200) ++marked;
        if (a.rgba[i] == 255 && b.rgba[i] < 200) ++newlyMarked;
    }
    EXPECT_GT(marked, 10000);
    EXPECT_GT(newlyMarked, 10000);
}

}  // namespace
}  // namespace vesk
