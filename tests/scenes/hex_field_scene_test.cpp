// HexFieldScene: column placement and the seed-driven camera angles; the column's faces, their
// winding under face culling and the floor and ceiling as fed back on Mesa; the state it leaves;
// the picture the lab draws.
#include "scenes/hex_field_scene.h"

#include "platform/gl.h"
#include "scenes/seed_orbit.h"
#include "state/app_state.h"
#include "tests/scenes/expect_vec.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace vesk {
namespace {

using HexFieldScene::columnSite;
using HexFieldScene::rimPoint;

TEST(HexFieldLayoutTest, OddRowsShiftByTwoAndRowsStandFourApart) {
    struct Case {
        int row, column;
        float x, z;
    };
    const Case cases[] = {
        {0, 0, 0, 0},     {1, 0, 2, 4},     {-1, 0, 2, -4},     {2, 3, 12, 8},     {-10, -10, -40, -40},
        {9, -10, -38, 36}, {-9, 10, 42, -36}, {10, 10, 40, 40}, {-3, -1, -2, -12},
    };
    for (const Case& c : cases) {
        const Vec3 site = columnSite(c.row, c.column, 0, 0, 0.0f);
        EXPECT_EQ(site.x, c.x) << "row " << c.row << " column " << c.column;
        EXPECT_EQ(site.z, c.z) << "row " << c.row << " column " << c.column;
    }
}

TEST(HexFieldLayoutTest, HeightsFollowTheSeedsTravellingWaveBetweenMinusEightAndMinusTwo) {
    // Seeds 0: 3 sin(0.8 c + 0.5 r + 2p) - 5; seeds 150 and 250 act as 50: rates 1.0 by row, 1.3 by column.
    EXPECT_NEAR(columnSite(0, 0, 0, 0, 0.0f).y, -5.0f, 1e-6f);
    EXPECT_NEAR(columnSite(3, -2, 0, 0, 0.1f).y, 3 * std::sin(-1.6 + 1.5 + 0.2) - 5, 1e-5);
    EXPECT_NEAR(columnSite(1, 2, 150, 250, 0.25f).y, -7.4548313f, 1e-5f);
    // Progress moves the wave: the phase 2p.
    EXPECT_NEAR(columnSite(1, 2, 150, 250, 0.25f + 0.5f).y, 3 * std::sin(2.6 + 1.0 + 1.5) - 5, 1e-5);
    for (int32_t seed : {0, 77, 12345, 32767}) {
        for (int r = -10; r <= 10; ++r) {
            for (int c = -10; c <= 10; ++c) {
                const float h = columnSite(r, c, seed, seed / 3, 0.37f).y;
                ASSERT_GE(h, -8.0f);
                ASSERT_LE(h, -2.0f);
            }
        }
    }
}

TEST(HexFieldLayoutTest, RimPointsLieOnRadiusOneAndAHalfAndTheLastEndsAHairShortOfTheFirst) {
    test::expectVec(rimPoint(0), 0, 0, -1.5f);
    test::expectVec(rimPoint(1), 1.5f * std::sin(1.0471967f), 0, -1.5f * std::cos(1.0471967f));
    test::expectVec(rimPoint(3), 0, 0, 1.5f);
    for (int k = 0; k <= 6; ++k) EXPECT_NEAR(rimPoint(k).length(), 1.5f, 1e-6f) << "point " << k;
    // Six steps of 1.0471967 stop just before a full turn, so the sixth side closes on a point a
    // few millionths off the first.
    EXPECT_NE(rimPoint(6).x, rimPoint(0).x);
    test::expectVec(rimPoint(6), 0, 0, -1.5f, 2e-5f);
}

TEST(SeedOrbitTest, AnglesFromTheOrderSeedsAndTheProgress) {
    struct Case {
        int32_t s1, s2, s3;
        float p;
        float roll, orbit, bob;
    };
    const Case cases[] = {
        {1234, 5678, 910, 0.5f, 0.481f, 0.425f, 678.06818f},
        {1234, 5678, 910, 0.0f, 0.091f, 0.0f, 678.0f},
        // Seeds that are whole multiples of 120, 100, 1000 and 220 leave only the roll's 0.0001 s3.
        {240, 3000, 22000, 1.0f, 2.2f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const SeedOrbit o = seedOrbit(c.s1, c.s2, c.s3, c.p);
        EXPECT_NEAR(o.roll, c.roll, 1e-5f) << c.s1 << "," << c.s2 << "," << c.s3 << " p " << c.p;
        EXPECT_NEAR(o.orbit, c.orbit, 1e-5f) << c.s1 << "," << c.s2 << "," << c.s3 << " p " << c.p;
        EXPECT_NEAR(o.bob, c.bob, 1e-4f) << c.s1 << "," << c.s2 << "," << c.s3 << " p " << c.p;
    }
}

class HexFieldDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::openHeadlessGL(320, 240)) << "no headless GL context on Mesa"; }

    static bool isMagenta(const test::FedVertex& v) { return v.r == 1 && v.g == 0 && v.b == 1; }
    static bool isBlack(const test::FedVertex& v) { return v.r == 0 && v.g == 0 && v.b == 0; }
};

// One column with the identity modelview: six magenta top triangles around the origin and six
// sides shading from magenta at the rim to black ten units below; nothing at the bottom.
TEST_F(HexFieldDrawTest, AColumnIsSixMagentaTopsAndSixSidesFadingToBlack) {
    test::useEyeSpaceProjection();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    const auto polygons = test::captureEyeSpace([] { HexFieldScene::drawHexColumn(); });
    int tops = 0, sideVertices = 0;
    bool topSeen[6] = {}, sideSeen[6] = {};
    for (const test::FedPrimitive& p : polygons) {
        ASSERT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        bool allMagenta = true;
        for (const auto& v : p.vertices) allMagenta &= isMagenta(v);
        if (allMagenta) {
            ++tops;
            ASSERT_EQ(p.vertices.size(), 3u);
            for (int i = 0; i < 6; ++i) {
                topSeen[i] |= test::nearEye(p.vertices[0].eye, rimPoint(i)) &&
                              test::nearEye(p.vertices[1].eye, {0, 0, 0}) &&
                              test::nearEye(p.vertices[2].eye, rimPoint(i + 1));
            }
            continue;
        }
        // A side (perhaps split in two): its rim vertices magenta, its foot vertices black.
        for (const auto& v : p.vertices) {
            ++sideVertices;
            if (std::fabs(v.eye.y) < test::kEyeTolerance) EXPECT_TRUE(isMagenta(v));
            else {
                EXPECT_NEAR(v.eye.y, -10.0f, test::kEyeTolerance);
                EXPECT_TRUE(isBlack(v));
            }
        }
        for (int i = 0; i < 6; ++i) {
            const Vec3 drop{0, 10, 0};
            bool onSide = true;
            for (const auto& v : p.vertices) {
                onSide &= test::nearEye(v.eye, rimPoint(i)) || test::nearEye(v.eye, rimPoint(i + 1)) ||
                          test::nearEye(v.eye, rimPoint(i) - drop) || test::nearEye(v.eye, rimPoint(i + 1) - drop);
            }
            sideSeen[i] |= onSide;
        }
    }
    EXPECT_EQ(tops, 6);
    EXPECT_GE(sideVertices, 24);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(topSeen[i]) << "top " << i;
        EXPECT_TRUE(sideSeen[i]) << "side " << i;
    }
}

// On the rasterizer, with the culling the scene turns on: a column seen from above shows its
// magenta top; seen from below, through its open bottom, every face turns its back and nothing is
// drawn. Without culling the inside would show.
TEST_F(HexFieldDrawTest, WithBackFacesCulledTheInsideOfAColumnIsNotDrawn) {
    glViewport(0, 0, 320, 240);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glCullFace(GL_BACK);
    auto render = [](bool cull, double eyeY) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (cull) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        glLoadIdentity();
        gluLookAt(0, eyeY, 0, 0, 0, 0, 0, 0, 1);
        HexFieldScene::drawHexColumn();
        const std::vector<uint8_t> rgba = test::readFrame(320, 240).rgba;
        int coloured = 0, magenta = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const uint8_t* p = &rgba[i];
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++coloured;
            if (p[0] == 255 && p[1] == 0 && p[2] == 255) ++magenta;
        }
        return std::pair{coloured, magenta};
    };
    const auto fromAbove = render(true, 6.0);
    EXPECT_GT(fromAbove.second, 1000) << "the top faces up and is drawn";
    const auto fromBelowCulled = render(true, -12.0);
    EXPECT_EQ(fromBelowCulled.first, 0) << "the inside of the column shows";
    const auto fromBelowUnculled = render(false, -12.0);
    EXPECT_GT(fromBelowUnculled.first, 1000) << "without culling the inside is there to see";
}

// The whole field: every top triangle's centre lands where a floor column or its ceiling copy
// should stand, floor before ceiling, row by row, column by column. The capture's flat projection
// looks along the eye's -z everywhere, so with back faces culled only the tops turned toward that
// direction come back: the ceiling's when the camera looks up, the floor's when it looks down.
TEST_F(HexFieldDrawTest, FloorAndCeilingColumnsStandOnTheStaggeredGridSeenFromTheOrbit) {
    struct Case {
        int32_t s1, s2, s3;
        float p;
        bool looksUp;  // the target's height 4 cos(bob) above the eye's 1
    };
    for (Case c : {Case{1234, 5678, 910, 0.5f, true}, Case{77, 5011, 0, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "seeds " << c.s1 << "," << c.s2 << "," << c.s3);
        appState.orderSeed1 = c.s1;
        appState.orderSeed2 = c.s2;
        appState.orderSeed3 = c.s3;
        const SeedOrbit o = seedOrbit(c.p);
        const Vec3 eye{10 * std::sin(o.orbit), 1, -10 * std::cos(o.orbit)};
        const Vec3 target{0, 4 * std::cos(o.bob), 0};
        ASSERT_EQ(target.y > eye.y, c.looksUp);
        test::ModelviewModel camera;
        camera.lookAt(eye, target, {std::sin(o.roll), std::cos(o.roll), 0});

        std::vector<Vec3> expected;
        for (int r = -10; r <= 10; ++r) {
            for (int col = -10; col <= 10; ++col) {
                const Vec3 site = columnSite(r, col, c.s2, c.s3, c.p);
                test::ModelviewModel floor = camera, ceiling = camera;
                floor.translate(site.x, site.y, site.z);
                ceiling.rotate(180, 0).translate(site.x, site.y, site.z);
                for (const test::ModelviewModel* m : {&floor, &ceiling}) {
                    const Vec3 centre = m->apply({0, 0, 0});
                    const bool facing = (m->apply({0, 1, 0}) - centre).z > 0;
                    for (int side = 0; facing && side < 6; ++side) expected.push_back(centre);
                }
            }
        }
        ASSERT_EQ(expected.size(), 21u * 21u * 6u) << "one of floor and ceiling faces the capture";

        test::useEyeSpaceProjection();
        const auto polygons = test::captureEyeSpace([&] { HexFieldScene::draw(c.p); }, 1 << 22);
        std::vector<Vec3> topCentres;
        for (const test::FedPrimitive& polygon : polygons) {
            bool allMagenta = polygon.vertices.size() == 3;
            for (const auto& v : polygon.vertices) allMagenta &= isMagenta(v);
            if (allMagenta) topCentres.push_back(polygon.vertices[1].eye);
        }
        ASSERT_EQ(topCentres.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(test::nearEye(topCentres[i], expected[i], 5e-3f)) << "top " << i << " of " << expected.size();
        }
    }
}

TEST_F(HexFieldDrawTest, LeavesDepthTestAndBackFaceCullingOnAndFogSetUpButOff) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP);
    glFogf(GL_FOG_START, 20.0f);
    glFogf(GL_FOG_END, 35.0f);
    const GLfloat grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    glFogfv(GL_FOG_COLOR, grey);

    HexFieldScene::draw(0.25f);

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(test::integerState(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_EQ(test::integerState(GL_FOG_MODE), GL_LINEAR);
    const auto colour = test::floatState4(GL_FOG_COLOR);
    EXPECT_EQ(test::floatState(GL_FOG_START), 5.0f);
    EXPECT_EQ(test::floatState(GL_FOG_END), 25.0f);
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
}

// The lab with a level camera (roll 0, orbit 0, target height 4 cos 11, about 0): the floor fills
// the bottom of the picture, the ceiling the top, white between. Everything drawn lies on the
// line from magenta to black: flat magenta tops, sides fading toward black.
TEST(HexFieldLabTest, MagentaTopsAndSidesFadingToBlackAboveAndBelowTheEye) {
    const test::LabRun run = test::runSceneLab("hex-field", {"--progress", "0", "--order-seeds", "0,11,0"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const test::LabPicture& picture = run.frames[0];
    const int h = picture.height;
    int magenta = 0, fading = 0, offTheLine = 0;
    int drawnTop = 0, drawnBottom = 0, drawnMiddle = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
            if (p[1] != 0 || std::abs(p[0] - p[2]) > 1) ++offTheLine;
            if (p[0] == 255 && p[2] == 255) ++magenta;
            else if (p[0] < 250) ++fading;
            if (y < h / 8) ++drawnTop;
            else if (y >= h * 7 / 8) ++drawnBottom;
            else if (y >= h * 3 / 8 && y < h * 7 / 16) ++drawnMiddle;
        }
    }
    EXPECT_EQ(offTheLine, 0) << "pixels off the magenta-to-black line";
    EXPECT_GT(magenta, 10000) << "magenta tops";
    EXPECT_GT(fading, 50000) << "sides fading toward black";
    const int band = picture.width * h / 8;
    EXPECT_GT(drawnTop, band * 9 / 10) << "the ceiling";
    EXPECT_GT(drawnBottom, band * 9 / 10) << "the floor";
    EXPECT_LT(drawnMiddle, band / 10) << "the open space at eye height";
}

}  // namespace
}  // namespace vesk
