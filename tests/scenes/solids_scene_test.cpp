// SolidsScene: the four formations and the zero-axis seeds, the generator draws newOrder makes (the
// axes, the formation, three discarded and three kept integers for the camera target); on Mesa the
// outline-then-body pairs, hidden solids near the origin, the swing about each axis, the scale over
// the progress and the state left; and the lab's white contours over black bodies.
#include "platform/gl.h"
#include "scenes/scene_random.h"
#include "scenes/solids.h"
#include "scenes/solids_scene.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/scenes/lathe_test_gl.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

using test::expectVec;

TEST(SolidsFormation, EachSeedModFourMakesItsShape) {
    setRandomSeed(4711);
    const SolidsScene::Formation disc = SolidsScene::makeFormation(4);  // mod 4 = 0
    const SolidsScene::Formation cube = SolidsScene::makeFormation(13);  // 1
    const SolidsScene::Formation shell = SolidsScene::makeFormation(6);  // 2
    const SolidsScene::Formation arc = SolidsScene::makeFormation(7);  // 3
    for (int i = 0; i < SolidsScene::kSolidCount; ++i) {
        SCOPED_TRACE(testing::Message() << "solid " << i);
        EXPECT_EQ(disc.positions[i].z, 0.0f);
        EXPECT_LE(disc.positions[i].length(), 40.0f + 1e-4f);
        for (float c : {cube.positions[i].x, cube.positions[i].y, cube.positions[i].z}) EXPECT_LE(std::fabs(c), 114.0f);
        EXPECT_NEAR(shell.positions[i].length(), 25.0f, 1e-4f);
        const float angle = 0.04f * static_cast<float>(i);
        expectVec(arc.positions[i], 37.68f * std::sin(angle), 37.68f * std::cos(angle), 0.0f, 1e-4f);
        // Axes are a draw minus 0.5 minus 0.5 more: each component in -1..0.
        for (const SolidsScene::Formation* f : {&disc, &cube, &shell, &arc}) {
            for (float c : {f->axes[i].x, f->axes[i].y, f->axes[i].z}) {
                EXPECT_GE(c, -1.0f);
                EXPECT_LE(c, 0.0f);
            }
        }
    }
    // The cube spreads over most of its side, not just near the middle.
    float widest = 0;
    for (const Vec3& p : cube.positions) widest = std::fmax(widest, std::fabs(p.x));
    EXPECT_GT(widest, 60.0f);
}

TEST(SolidsFormation, SeedTenIsAShellOfRadius25WithZeroAxes) {
    setRandomSeed(23);
    const SolidsScene::Formation formation = SolidsScene::makeFormation(10);
    for (int i = 0; i < SolidsScene::kSolidCount; ++i) {
        EXPECT_NEAR(formation.positions[i].length(), 25.0f, 1e-4f) << "solid " << i;
        expectVec(formation.axes[i], 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

TEST(SolidsFormation, DrawsAxesThenFormationThenThreeDiscardedAndThreeKeptIntegers) {
    struct Case {
        int seed;
        int formationFloats;  // 2 a solid on a sphere, 3 in the cube, none on the arc
    };
    for (const Case& c : {Case{3, 0}, Case{2, 50}, Case{5, 75}, Case{20, 50}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed);
        setRandomSeed(977);
        // The axes: randomOffset fills z, y, x in that order.
        Vec3 axes[SolidsScene::kSolidCount];
        for (Vec3& axis : axes) {
            axis.z = randomFloat() - 1.0f;
            axis.y = randomFloat() - 1.0f;
            axis.x = randomFloat() - 1.0f;
        }
        for (int i = 0; i < c.formationFloats; ++i) randomFloat();
        for (int i = 0; i < 3; ++i) randomInt();
        const int azimuth = randomInt() % 42, polar = randomInt() % 42, radius = randomInt() % 42;
        const uint32_t after = randomState();

        setRandomSeed(977);
        const SolidsScene::Formation formation = SolidsScene::makeFormation(c.seed);
        EXPECT_EQ(randomState(), after);
        const Vec3 target = spherical(static_cast<float>(radius), static_cast<float>(polar), static_cast<float>(azimuth)) * 0.91f;
        expectVec(formation.target, target.x, target.y, target.z, 1e-5f);
        if (c.seed % 10 != 0) expectVec(formation.axes[7], axes[7].x, axes[7].y, axes[7].z, 1e-6f);
    }
    // The kept integers take signed remainders, so the target can sit at a negative radius.
    bool negative = false;
    for (uint32_t state = 1; state < 40 && !negative; ++state) {
        setRandomSeed(state);
        for (int i = 0; i < 75 + 3; ++i) i < 75 ? (void)randomFloat() : (void)randomInt();
        randomInt();
        randomInt();
        negative = randomInt() % 42 < 0;
    }
    EXPECT_TRUE(negative) << "no negative radius among the first states; the remainder is not signed";
}

TEST(SolidsFormation, ThePreparationStartsFromSeedTwo) {
    setRandomSeed(55);
    const SolidsScene::Formation expected = SolidsScene::makeFormation(2);
    setRandomSeed(55);
    SolidsScene::prepare();
    const SolidsScene::Formation& made = SolidsScene::formation();
    for (int i = 0; i < SolidsScene::kSolidCount; ++i) {
        expectVec(made.positions[i], expected.positions[i].x, expected.positions[i].y, expected.positions[i].z, 0.0f);
        expectVec(made.axes[i], expected.axes[i].x, expected.axes[i].y, expected.axes[i].z, 0.0f);
    }
    expectVec(made.target, expected.target.x, expected.target.y, expected.target.z, 0.0f);
}

TEST(SolidsScale, ShrinksFromSevenTimesToTheBaseSize) {
    expectVec(SolidsScene::solidScale(0.0f), 7.5f, 7.0f, 7.85f);
    expectVec(SolidsScene::solidScale(1.0f), 1.5f, 1.0f, 1.85f);
    const float k = 6.0f * (1.0f - std::pow(0.5f, 6.0f));
    expectVec(SolidsScene::solidScale(0.5f), k + 1.5f, k + 1.0f, k + 1.85f);
}

// One solid as it reached the pipeline: its outline edges and its filled faces.
struct FedSolid {
    std::vector<test::FedPrimitive> outline, body;
    Vec3 centre() const {
        Vec3 sum{};
        int count = 0;
        for (const auto& face : body)
            for (const test::FedVertex& corner : face.vertices) {
                sum += corner.eye;
                ++count;
            }
        return sum * (1.0f / static_cast<float>(count));
    }
};

class SolidsGL : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::beginLatheFrame(0.0f)) << "no headless GL context on Mesa";
        appState.orderSeed1 = 3;  // mod 3 = 0: tetrahedra, 4 triangles of 3 edges each
        appState.orderSeed3 = 4;  // even: turning forward
    }

    // Draws in feedback and splits the stream into solids: white edges, then black faces.
    std::vector<FedSolid> drawSolids(float p) {
        const auto primitives = test::captureWideEyeSpace([&] {
            SolidsScene::draw(p);
            glGetFloatv(GL_MODELVIEW_MATRIX, camera_);
        });
        std::vector<FedSolid> solids;
        bool inBody = true;
        for (const auto& primitive : primitives) {
            const bool line = primitive.token != GL_POLYGON_TOKEN;
            if (line && inBody) solids.emplace_back();
            inBody = !line;
            EXPECT_FALSE(solids.empty()) << "a body came before any outline";
            if (solids.empty()) break;
            for (const test::FedVertex& corner : primitive.vertices) {
                const float expected = line ? 1.0f : 0.0f;  // white outlines, black bodies
                EXPECT_EQ(corner.r, expected);
                EXPECT_EQ(corner.a, 1.0f);
            }
            (line ? solids.back().outline : solids.back().body).push_back(primitive);
        }
        return solids;
    }

    Vec3 cameraTimes(const Vec3& p) const {
        const GLfloat* m = camera_;
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }

    GLfloat camera_[16] = {};
};

TEST_F(SolidsGL, ZeroAxesLeaveEverySolidAtItsPlaceWhateverTheProgress) {
    setRandomSeed(23);
    SolidsScene::newOrder(10);
    const SolidsScene::Formation& formation = SolidsScene::formation();
    // The camera sits at spherical(-65, 3, -6), about (-8.81, -2.56, 64.35), looking at the target.
    SolidsScene::draw(0.0f);
    test::ModelviewModel camera;
    camera.lookAt({-8.80745f, -2.56302f, 64.34951f}, formation.target, {0, 1, 0});
    test::expectModelview(camera);
    for (float p : {0.0f, 0.5f, 0.9f}) {
        SCOPED_TRACE(testing::Message() << "p " << p);
        const std::vector<FedSolid> solids = drawSolids(p);
        ASSERT_EQ(solids.size(), static_cast<size_t>(SolidsScene::kSolidCount));
        for (int i = 0; i < SolidsScene::kSolidCount; ++i) {
            EXPECT_EQ(solids[i].outline.size(), 12u) << "solid " << i;
            EXPECT_EQ(solids[i].body.size(), 4u) << "solid " << i;
            EXPECT_LT((solids[i].centre() - cameraTimes(formation.positions[i])).length(), 0.02f) << "solid " << i;
        }
    }
}

TEST_F(SolidsGL, EachSolidSwingsAboutItsAxisThroughTheOriginAndShrinks) {
    setRandomSeed(23);
    SolidsScene::newOrder(2);  // a shell with non-zero axes
    const SolidsScene::Formation& formation = SolidsScene::formation();
    for (float p : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "p " << p);
        const std::vector<FedSolid> solids = drawSolids(p);
        ASSERT_EQ(solids.size(), static_cast<size_t>(SolidsScene::kSolidCount));
        const double angle = 360.0 * p * 3.14159265358979 / 180.0;
        for (int i = 0; i < SolidsScene::kSolidCount; ++i) {
            // Rodrigues: the position turned counter-clockwise about the unit axis.
            const Vec3 axis = Vec3{formation.axes[i]}.normalize();
            const Vec3 v = formation.positions[i];
            const float dot = axis.x * v.x + axis.y * v.y + axis.z * v.z;
            const Vec3 turned = v * static_cast<float>(std::cos(angle)) + axis.cross(v) * static_cast<float>(std::sin(angle)) +
                                axis * (dot * static_cast<float>(1 - std::cos(angle)));
            EXPECT_LT((solids[i].centre() - cameraTimes(turned)).length(), 0.03f) << "solid " << i;
        }
        // The first face (1, 2, 3): vertices 1 and 2 differ by (0, -2, 2) before the scale.
        const Vec3 scale = SolidsScene::solidScale(p);
        const auto& face = solids[0].body[0].vertices;
        const float edge = Vec3{0.0f, -2.0f * scale.y, 2.0f * scale.z}.length();
        EXPECT_NEAR((face[1].eye - face[0].eye).length(), edge, 0.02f);
    }
}

TEST_F(SolidsGL, ASolidWithinHalfAUnitOfTheOriginIsNotDrawn) {
    // The disc's solids land near the centre when their polar draw is near 0 or 1: find a
    // generator state that puts one within 0.5 of the origin.
    // Between 0.25 and 0.5, so a looser or tighter bound would show.
    uint32_t state = 0;
    int hidden = 0;
    for (uint32_t s = 1; s < 100000 && hidden == 0; ++s) {
        setRandomSeed(s);
        const SolidsScene::Formation f = SolidsScene::makeFormation(4);
        for (const Vec3& p : f.positions) {
            if (p.length() <= 0.5f) hidden += p.length() > 0.25f ? 1 : 100;
        }
        if (hidden != 1) hidden = 0;
        state = s;
    }
    ASSERT_GT(hidden, 0) << "no disc formation with a solid at the centre";
    setRandomSeed(state);
    SolidsScene::newOrder(4);
    EXPECT_EQ(drawSolids(0.3f).size(), static_cast<size_t>(SolidsScene::kSolidCount - hidden));
}

TEST_F(SolidsGL, LeavesTexturingOnBlendingOffDepthOnAndFilledPolygons) {
    setRandomSeed(23);
    SolidsScene::newOrder(6);
    appState.orderSeed1 = 5;  // icosahedra
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    SolidsScene::draw(0.6f);
    EXPECT_TRUE(test::enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(test::enabled(GL_BLEND));
    EXPECT_TRUE(test::enabled(GL_DEPTH_TEST));
    GLint modes[2];
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
    EXPECT_EQ(modes[1], GL_FILL);
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(SolidsLab, WhiteContoursOverBlackBodies) {
    // Cubes (orderSeed1 mod 3 = 1) in a shell (orderSeed2 = 6), early in the progress so they are large.
    const test::LabRun run = test::runSceneLab("solids", {"--progress", "0.2", "--order-seeds", "1,6,3", "--scene-rand-seed", "23"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const test::LabPicture& frame = run.frames[0];
    auto is = [&](int x, int y, uint8_t v) {
        const uint8_t* p = frame.at(x, y);
        return p[0] == v && p[1] == v && p[2] == v;
    };
    int black = 0, contour = 0, other = 0;
    for (int y = 3; y < frame.height - 3; ++y) {
        for (int x = 3; x < frame.width - 3; ++x) {
            if (is(x, y, 0)) ++black;
            else if (!is(x, y, 255)) ++other;
            // A white pixel with black bodies on both sides: an outline drawn over a body.
            else if ((is(x - 3, y, 0) && is(x + 3, y, 0)) || (is(x, y - 3, 0) && is(x, y + 3, 0))) ++contour;
        }
    }
    EXPECT_GT(black, frame.width * frame.height / 20) << "no black bodies";
    EXPECT_GT(contour, 200) << "no white contours inside the black area";
    EXPECT_EQ(other, 0) << "outlines and bodies are pure white and black";
}

}  // namespace
}  // namespace vesk
