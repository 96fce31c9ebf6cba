// FieldLinesScene: the sources' paths, the field at hand-worked sites and over the whole carpet,
// the line pairs and colours fed back from Mesa against a worked camera, the state it leaves, and
// the lab's picture.
#include "scenes/field_lines_scene.h"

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
#include <cstring>
#include <memory>

namespace vesk {
namespace {

using FieldLinesScene::Carpet;
using FieldLinesScene::fieldAt;
using FieldLinesScene::siteIndex;
using FieldLinesScene::Sources;

TEST(FieldLinesSourcesTest, SourcesFollowTheirPathsAndLeaveZAlone) {
    struct Case {
        float p;
        float xy[5][2];
    };
    const Case cases[] = {
        {0.0f, {{0, 1.1194147f}, {8.5187893f, 12.262337f}, {16.383831f, 19.487835f}, {19.998834f, 17.182860f},
                {15.686319f, 3.7691773f}}},
        {0.3f, {{19.949900f, -9.8403796f}, {15.686319f, -19.768225f}, {1.6300430f, -13.473721f},
                {-14.601167f, 6.3826635f}, {-19.484165f, 19.896088f}}},
    };
    for (const Case& c : cases) {
        Sources sources;
        for (Vec3& s : sources) s.set(-99, -99, 7);
        FieldLinesScene::moveSources(c.p, sources);
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "p " << c.p << " source " << k);
            test::expectVec(sources[k], c.xy[k][0], c.xy[k][1], 7, 2e-5f);
        }
    }
}

// Five sources at one point make the field easy to work by hand: (0, -1) plus five times the unit
// vector from that point to the site.
TEST(FieldLinesFieldTest, EachSourceAddsTheUnitVectorAwayFromItAtAnyDistance) {
    Sources together;
    for (Vec3& s : together) s.set(0, 0, 0);
    test::expectVec(fieldAt(3, 4, together), std::sqrt(0.5f), std::sqrt(0.5f), 0);   // (0,-1) + 5 (0.6, 0.8)
    test::expectVec(fieldAt(30, 40, together), std::sqrt(0.5f), std::sqrt(0.5f), 0);  // no weakening
    test::expectVec(fieldAt(0, -2, together), 0, -1, 0);
    test::expectVec(fieldAt(0, 1, together), 0, 1, 0);
    test::expectVec(fieldAt(-40, 0, together), -5 / std::sqrt(26.0f), -1 / std::sqrt(26.0f), 0);

    // Sources around the site (0, 0) whose pulls sum to (0, 1) cancel the constant (0, -1): the
    // zero field stays zero through the normalisation.
    Sources cancelling;
    cancelling[0].set(0, -1, 0);
    cancelling[1].set(1, 0, 0);
    cancelling[2].set(-1, 0, 0);
    cancelling[3].set(0, 2, 0);
    cancelling[4].set(0, -3, 0);
    test::expectVec(fieldAt(0, 0, cancelling), 0, 0, 0);
}

TEST(FieldLinesFieldTest, ASourceSittingExactlyOnASiteAddsNothingThere) {
    Sources sources;
    sources[0].set(5, -7, 0);  // on the site (v, u) = (5, -7)
    sources[1].set(5, -9, 0);  // straight below it: pulls up
    sources[2].set(2, -3, 0);  // 3 left and 4 down: pulls (0.6, -0.8)
    sources[3].set(5, -10, 0);
    sources[4].set(5, -11, 0);
    // (0, -1) + (0, 1) + (0.6, -0.8) + (0, 1) + (0, 1) = (0.6, 1.2), normalised.
    const Vec3 f = fieldAt(5, -7, sources);
    test::expectVec(f, 0.6f / std::sqrt(1.8f), 1.2f / std::sqrt(1.8f), 0);
    // Its neighbours still feel it.
    const Vec3 g = fieldAt(6, -7, sources);
    EXPECT_TRUE(std::isfinite(g.x) && std::isfinite(g.y));
    EXPECT_NEAR(g.length(), 1.0f, 1e-6f);
}

// Site by site as written: start at (0, -1), add source 0..4 in order, normalise. The carpet must
// match it bit for bit, however its loops are arranged.
Vec3 referenceSite(int v, int u, const Sources& sources) {
    Vec3 f{0, -1, 0};
    for (const Vec3& s : sources) {
        const float dx = static_cast<float>(v) - s.x;
        const float dy = static_cast<float>(u) - s.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        f.x += dx / d;
        f.y += dy / d;
    }
    f.normalize();
    return f;
}

TEST(FieldLinesFieldTest, TheCarpetMatchesTheSiteBySiteSumsExactly) {
    auto carpet = std::make_unique<Carpet>();
    for (float p : {0.0f, 0.3f, 0.61f, 1.0f}) {
        Sources sources{};
        FieldLinesScene::moveSources(p, sources);
        FieldLinesScene::computeCarpet(sources, *carpet);
        int mismatches = 0;
        for (int u = -40; u <= 40; ++u) {
            for (int v = -40; v <= 40; ++v) {
                const Vec3 expected = referenceSite(v, u, sources);
                const Vec3& got = (*carpet)[siteIndex(u, v)];
                if (std::memcmp(&expected, &got, sizeof(Vec3)) != 0 && ++mismatches <= 5) {
                    ADD_FAILURE() << "p " << p << " site (" << v << ", " << u << "): " << got.x << "," << got.y
                                  << " instead of " << expected.x << "," << expected.y;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "p " << p;
    }
}

TEST(FieldLinesGradientTest, RedFollowsTheColumnAndGreenTheRow) {
    EXPECT_FLOAT_EQ(FieldLinesScene::siteRed(0), 0.5f);
    EXPECT_FLOAT_EQ(FieldLinesScene::siteGreen(0), 1.0f);
    EXPECT_NEAR(FieldLinesScene::siteRed(40), 0.47081293f, 1e-6f);
    EXPECT_NEAR(FieldLinesScene::siteGreen(-40), 0.34633357f, 1e-6f);
    EXPECT_NEAR(FieldLinesScene::siteRed(20), (std::sin(1.6) + 1) / 2, 1e-6);
}

class FieldLinesDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(320, 240)) << "no headless GL context on Mesa";
        FieldLinesScene::prepare();
        appState.orderSeed1 = 4321;
        appState.orderSeed2 = 8765;
        appState.orderSeed3 = 1019;
    }
};

// Site (v, u) stands at (0.5 v, 0, 0.5 u); its pair runs from 5 below to (F.x, F.y - 3, F.z) and
// from 5 above to (F.x, 3 - F.y, F.z), in the site's gradient colour, rows u outer, columns v inner.
TEST_F(FieldLinesDrawTest, OnePairOfSegmentsASiteLeaningWithTheFieldSeenFromTheOrbit) {
    const float p = 0.3f;
    const SeedOrbit o = seedOrbit(p);
    test::ModelviewModel camera;
    camera.lookAt({20 * std::sin(o.orbit), 0, -15 * std::cos(o.orbit)}, {0, 0.5f * std::cos(o.bob), 0},
                  {std::sin(o.roll), std::cos(o.roll), 0});
    Sources sources{};
    FieldLinesScene::moveSources(p, sources);
    auto carpet = std::make_unique<Carpet>();
    FieldLinesScene::computeCarpet(sources, *carpet);

    test::useEyeSpaceProjection();
    const auto lines = test::captureEyeSpace([&] { FieldLinesScene::draw(p); }, 1 << 19);
    ASSERT_EQ(lines.size(), 2u * 81u * 81u);
    size_t next = 0;
    for (int u = -40; u <= 40; ++u) {
        for (int v = -40; v <= 40; ++v) {
            const Vec3& f = (*carpet)[siteIndex(u, v)];
            const Vec3 site{0.5f * v, 0, 0.5f * u};
            const Vec3 ends[2][2] = {{site + Vec3{0, -5, 0}, site + Vec3{f.x, f.y - 3, f.z}},
                                     {site + Vec3{0, 5, 0}, site + Vec3{f.x, 3 - f.y, f.z}}};
            for (int half = 0; half < 2; ++half, ++next) {
                const test::FedPrimitive& line = lines[next];
                ASSERT_NE(line.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
                for (int end = 0; end < 2; ++end) {
                    ASSERT_TRUE(test::nearEye(line.vertices[end].eye, camera.apply(ends[half][end]), 5e-3f))
                        << "site (" << v << ", " << u << ") segment " << half << " end " << end;
                    ASSERT_NEAR(line.vertices[end].r, FieldLinesScene::siteRed(v), 1e-6f);
                    ASSERT_NEAR(line.vertices[end].g, FieldLinesScene::siteGreen(u), 1e-6f);
                    ASSERT_EQ(line.vertices[end].b, 1.0f);
                }
            }
        }
    }
    // The sources the draw left are the ones of its progress.
    for (int k = 0; k < 5; ++k) test::expectVec(FieldLinesScene::sources()[k], sources[k].x, sources[k].y, 0, 0);
}

TEST_F(FieldLinesDrawTest, TurnsOffDepthCullingAndBlendingAndLeavesTexturingAndLineWidthAlone) {
    for (bool texturing : {true, false}) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        if (texturing) glEnable(GL_TEXTURE_2D);
        else glDisable(GL_TEXTURE_2D);
        glLineWidth(3.0f);
        FieldLinesScene::draw(0.5f);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), texturing ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(test::floatState(GL_LINE_WIDTH), 3.0f);
    }
}

// The lab at p = 0 for three frames: every line is blue 1 over a white target, so blue is full
// everywhere; red and green spread with the gradient; and the carpet holds still while p stays 0.
TEST(FieldLinesLabTest, TheGradientCarpetHoldsStillAtProgressZero) {
    const test::LabRun run =
        test::runSceneLab("field-lines", {"--frames", "3", "--progress", "0:0", "--order-seeds", "4321,8765,1019"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 3u);
    const test::LabPicture& picture = run.frames[0];
    int notFullBlue = 0, lines = 0;
    int minRed = 255, maxRed = 0, minGreen = 255, maxGreen = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.at(x, y);
            if (p[2] != 255) ++notFullBlue;
            if (p[0] == 255 && p[1] == 255) continue;
            ++lines;
            minRed = std::min<int>(minRed, p[0]);
            maxRed = std::max<int>(maxRed, p[0]);
            minGreen = std::min<int>(minGreen, p[1]);
            maxGreen = std::max<int>(maxGreen, p[1]);
        }
    }
    EXPECT_EQ(notFullBlue, 0);
    EXPECT_GT(lines, picture.width * picture.height / 20);
    EXPECT_GT(maxRed - minRed, 150) << "red follows the columns";
    EXPECT_GT(maxGreen - minGreen, 150) << "green follows the rows";
    EXPECT_TRUE(run.frames[1].rgba == picture.rgba);
    EXPECT_TRUE(run.frames[2].rgba == picture.rgba);
}

}  // namespace
}  // namespace vesk
