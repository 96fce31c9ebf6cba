// DiscsScene: the two crand draws of each disc, the drift and its sign rule, the radius, the circle's
// 20 and 21 vertices, the screen-space texture coordinates and the texture choice; on Mesa the first
// disc filled without blending and the rest through the blend function left, the texture mapped by
// screen place, the grey outlines and the state left; the lab's isolated disc.
#include "scenes/flat/discs_scene.h"

#include "platform/crand.h"
#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/lab_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vesk {
namespace {

using namespace vesk::test;

// The first draw sizes the disc (and so its drift), the second is taken and thrown away. The drift
// is m sign(...) ((orderSeed3 i) mod 65 + 30) q across and m sign(...) ((orderSeed2 i) mod 65 + 30) q
// up, q = 3.25 p; even discs take their signs from orderSeed2 + orderSeed1 and orderSeed3 +
// orderSeed2, odd ones from orderSeed3 + orderSeed1 and orderSeed1 + orderSeed2.
TEST(DiscLayoutTest, TwoDrawsADiscAndTheDriftsSignRule) {
    struct Case {
        ShapeSeeds seeds;
        int32_t i;
        int32_t xSign, ySign;
    };
    const Case cases[] = {
        {shapeSeeds(1, 2, 4, 9), 0, 1, -1},    // 2 + 1 odd, 4 + 2 even
        {shapeSeeds(1, 2, 4, 9), 1, 1, 1},     // 4 + 1 odd, 1 + 2 odd
        {shapeSeeds(2, 2, 3, 9), 0, -1, 1},    // 2 + 2 even, 3 + 2 odd
        {shapeSeeds(2, 2, 3, 9), 1, 1, -1},    // 3 + 2 odd, 2 + 2 even
        {shapeSeeds(7, 20, 11, 5), 38, 1, 1},  // 20 + 7 odd, 11 + 20 odd
    };
    const float p = 0.4f;
    const float q = 3.25f * p;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disc " << c.i);
        csrand(61);
        const int32_t m = crand() % 6 + (c.seeds.order3 * c.i) % 30 + 10;
        crand();
        const uint32_t afterTwo = crandState();
        csrand(61);
        const DiscsScene::Disc disc = DiscsScene::layoutDisc(c.i, p, c.seeds);
        EXPECT_EQ(crandState(), afterTwo);
        const ShapePlace place = placeShape(c.i, c.seeds);
        const float across = static_cast<float>(m * c.xSign * ((c.seeds.order3 * c.i) % 65 + 30)) * q;
        const float up = static_cast<float>(m * c.ySign * ((c.seeds.order2 * c.i) % 65 + 30)) * q;
        EXPECT_EQ(disc.x, place.x + across);
        EXPECT_EQ(disc.y, place.y + up);
        EXPECT_EQ(disc.radius, (c.seeds.order3 * c.i) % 40 + 20);
    }
}

TEST(DiscLayoutTest, AtTheStartNothingDriftsAndSeed3ZeroGivesRadius20AtMinusTen) {
    const ShapeSeeds s = shapeSeeds(5, 321, 0, 77);
    for (int32_t i = 0; i < kShapeCount; ++i) {
        const DiscsScene::Disc disc = DiscsScene::layoutDisc(i, 0.0f, s);
        EXPECT_EQ(disc.x, -10.0f);
        EXPECT_EQ(disc.y, placeShape(i, s).y);
        EXPECT_EQ(disc.radius, 20);
    }
}

// Vertex 19 closes the 20-vertex fill on vertex 0; vertex 20 of the outline lies on vertex 1.
TEST(DiscCircleTest, NineteenStepsCloseTheCircle) {
    DiscsScene::Disc disc;
    disc.x = 123.5f;
    disc.y = -7.0f;
    disc.radius = 59;
    const Vec3 first = DiscsScene::circlePoint(disc, 0);
    EXPECT_FLOAT_EQ(first.x, 123.5f);
    EXPECT_FLOAT_EQ(first.y, -7.0f + 59);
    EXPECT_EQ(first.z, 0.0f);
    EXPECT_NEAR((DiscsScene::circlePoint(disc, 19) - first).length(), 0.0f, 1e-4f);
    EXPECT_NEAR((DiscsScene::circlePoint(disc, 20) - DiscsScene::circlePoint(disc, 1)).length(), 0.0f, 1e-4f);
    const Vec3 fifth = DiscsScene::circlePoint(disc, 5);
    EXPECT_NEAR(fifth.x, 123.5f + 59 * std::sin(5 * 0.3306939f), 1e-4f);
    EXPECT_NEAR(fifth.y, -7.0f + 59 * std::cos(5 * 0.3306939f), 1e-4f);
}

TEST(DiscCircleTest, TextureCoordinatesAreThePlaceOnTheScreenCountedFromTheTop) {
    struct Case {
        Vec3 point;
        float s, t;
    };
    const Case cases[] = {{{0, 0, 0}, 0, 1}, {{400, 300, 0}, 0.5f, 0.5f}, {{800, 600, 0}, 1, 0},
                          {{-40, 660, 0}, -0.05f, -0.1f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(DiscsScene::screenS(c.point), c.s, 1e-6f);
        EXPECT_NEAR(DiscsScene::screenT(c.point), c.t, 1e-6f);
    }
}

// orderSeed3 mod 6: pictures 6 or 7, 4 or 5, 2 or 3, 0 or 1 of set 1 by one draw, or the scene
// target with no draw.
TEST(DiscTextureTest, ChoiceAndItsDraws) {
    for (int32_t order3 = 0; order3 < 12; ++order3) {
        SCOPED_TRACE(testing::Message() << "orderSeed3 " << order3);
        csrand(8);
        const int32_t draw = crand() % 2;
        csrand(8);
        const ShapeTexture choice = DiscsScene::chooseTexture(order3);
        const int32_t mod6 = order3 % 6;
        EXPECT_EQ(crandState() != 8u, mod6 < 4) << "draws taken";
        EXPECT_EQ(choice.sceneTarget, mod6 >= 4);
        const int32_t expected[4] = {6 + draw, 4 + draw, 2 + draw, draw};
        if (mod6 < 4) {
            EXPECT_EQ(choice.index, expected[mod6]);
        }
    }
}

class DiscsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openFlatSceneGL()) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindowWidth, kWindowHeight);  // one pixel a unit of the 800 x 600 space
        appState.orderSeed1 = 1;
        appState.orderSeed2 = 2;
        appState.orderSeed3 = 3;  // mod 6 = 3: picture 0 or 1 of set 1, one draw
        appState.runSeed1 = 9;
    }

    // Replays the frame's draws: the texture's, then two a disc.
    struct Frame {
        int32_t picture;
        DiscsScene::Disc discs[kShapeCount];
    };
    Frame replay(uint32_t randSeed, float p) {
        Frame frame;
        csrand(randSeed);
        frame.picture = crand() % 2;
        for (int32_t i = 0; i < kShapeCount; ++i) frame.discs[i] = DiscsScene::layoutDisc(i, p, currentShapeSeeds());
        return frame;
    }
};

// Under (ZERO, ONE) a blended fill leaves the window as it was: only disc 0, drawn before blending
// is first switched on for an outline, shows. Disc 0 starts at (-10, -10) and drifts up and right
// (2 + 1 and 3 + 2 are odd) to lie whole in the window at p = 0.1. Its 19-sided polygon covers
// about 0.5 * 19 * 20^2 * sin(2 pi / 19) = 1234 pixels, each showing the texture at its place on the
// screen.
TEST_F(DiscsSceneTest, OnlyTheFirstDiscIsFilledWithoutBlending) {
    const float p = 0.1f;
    const Frame frame = replay(4711, p);
    const DiscsScene::Disc& disc = frame.discs[0];
    ASSERT_GT(disc.x - disc.radius, 0.0f);
    ASSERT_GT(disc.y - disc.radius, 0.0f);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    clearWindow(0.0f);
    setUpFrameMatrices();
    csrand(4711);
    DiscsScene::draw(p);

    std::vector<Rgba> pixels(kWindowWidth * kWindowHeight);
    glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int covered = 0, offTheDisc = 0, offTheScreenPlace = 0;
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) {
            const Rgba& px = pixels[y * kWindowWidth + x];
            if (px.r + px.g + px.b == 0) continue;
            ++covered;
            const float dx = x + 0.5f - disc.x, dy = y + 0.5f - disc.y;
            offTheDisc += std::sqrt(dx * dx + dy * dy) > disc.radius + 0.5f;
            offTheScreenPlace += std::fabs(px.r - sampledTexel((x + 0.5f) / 800)) > 2 ||
                                 std::fabs(px.g - sampledTexel(1 - (y + 0.5f) / 600)) > 2 ||
                                 px.b != standInBlue(1, frame.picture);
        }
    EXPECT_NEAR(covered, 1234, 40);
    EXPECT_EQ(offTheDisc, 0);
    EXPECT_EQ(offTheScreenPlace, 0);
}

// With a replacing blend every disc shows; the last one drawn keeps its grey outline at its
// vertices. Where the outline runs nearly level or upright the line is 3 pixels thick across (a
// 1-pixel line would cover at most 2 where its two segments meet).
TEST_F(DiscsSceneTest, OutlinesAreGreyAndThreePixelsWide) {
    const float p = 0.0f;
    const Frame frame = replay(99, p);
    const DiscsScene::Disc& last = frame.discs[kShapeCount - 1];
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    clearWindow(0.0f);
    setUpFrameMatrices();
    csrand(99);
    DiscsScene::draw(p);
    auto grey = [](Colour c) {
        return std::fabs(c.r - 127.5f) < 1 && std::fabs(c.g - 127.5f) < 1 && std::fabs(c.b - 127.5f) < 1;
    };
    int checked = 0, acrossChecked = 0;
    for (int32_t k = 0; k < 19; ++k) {
        const Vec3 vertex = DiscsScene::circlePoint(last, k);
        const int x = static_cast<int>(vertex.x), y = static_cast<int>(vertex.y);
        if (x < 5 || y < 5 || x > kWindowWidth - 6 || y > kWindowHeight - 6) continue;
        ++checked;
        EXPECT_TRUE(grey(pixelAt(x, y))) << "vertex " << k;
        const float outX = std::sin(0.3306939f * k), outY = std::cos(0.3306939f * k);
        const bool level = std::fabs(outY) > 0.95f, upright = std::fabs(outX) > 0.95f;
        if (!level && !upright) continue;
        ++acrossChecked;
        int thickness = 0;
        for (int d = -4; d <= 4; ++d) thickness += grey(level ? pixelAt(x, y + d) : pixelAt(x + d, y));
        EXPECT_GE(thickness, 3) << "vertex " << k;
    }
    EXPECT_GE(checked, 5);
    EXPECT_GE(acrossChecked, 1);
}

// The outline's 21 vertices go one step past the closed circle, so its first segment is drawn twice.
// Under additive blending over black a singly drawn stretch of the 0.5 grey shows 128 and the
// doubled one 255. Disc 19 of these seeds (radius 37 at (473, 247)) stands clear of every other
// disc. Walking out from the middle of a chord, the last lit pixel is outline only: the fill ends
// at the chord.
TEST_F(DiscsSceneTest, TheOutlineDrawsItsFirstSegmentTwice) {
    appState.orderSeed1 = 15595;
    appState.orderSeed2 = 8547;
    appState.orderSeed3 = 24243;
    appState.runSeed1 = 4294;
    const DiscsScene::Disc disc = replay(5, 0.0f).discs[19];
    ASSERT_EQ(disc.x, 473.0f);
    ASSERT_EQ(disc.y, 247.0f);
    ASSERT_EQ(disc.radius, 37);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    clearWindow(0.0f);
    setUpFrameMatrices();
    csrand(5);
    DiscsScene::draw(0.0f);
    auto outermostOfChord = [&](int k) {
        const float angle = 0.3306939f * (k + 0.5f);
        const float chord = disc.radius * std::cos(0.3306939f / 2);
        Colour last{0, 0, 0};
        for (float d = chord; d < chord + 4; d += 0.25f) {
            const Colour c = pixelAt(static_cast<int>(std::floor(disc.x + d * std::sin(angle))),
                                     static_cast<int>(std::floor(disc.y + d * std::cos(angle))));
            if (c.r + c.g + c.b > 0) last = c;
        }
        return last;
    };
    EXPECT_NEAR(outermostOfChord(0).r, 255.0f, 2.0f) << "the first segment is drawn twice";
    for (int k = 1; k < 19; ++k) EXPECT_NEAR(outermostOfChord(k).r, 127.5f, 2.0f) << "segment " << k;
}

// Case 4 and 5 texture the discs with the scene target itself, with no texture draw.
TEST_F(DiscsSceneTest, SeedCasesFourAndFiveUseTheSceneTarget) {
    // Disc 0 is filled without blending; it starts at (-10, -10) and with orderSeed3 = 5
    // (2 + 1 and 5 + 2 odd) drifts up and right, into the window by p = 0.1.
    appState.orderSeed3 = 5;
    clearWindow(0.0f);
    setUpFrameMatrices();
    csrand(3);
    DiscsScene::draw(0.1f);
    csrand(3);
    const DiscsScene::Disc disc = DiscsScene::layoutDisc(0, 0.1f, currentShapeSeeds());
    EXPECT_NEAR(pixelAt(static_cast<int>(disc.x), static_cast<int>(disc.y)).b, kSceneTargetBlue, 1.0f);
}

TEST_F(DiscsSceneTest, LeavesBlendingAndTexturingOnWideLinesAndTheMatricesAsFound) {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    expectMatricesAsFound([] { DiscsScene::draw(0.5f); });
    EXPECT_TRUE(enabled(GL_BLEND));
    EXPECT_TRUE(enabled(GL_TEXTURE_2D));
    EXPECT_EQ(floatState(GL_LINE_WIDTH), 3.0f);
    EXPECT_EQ(floatState4(GL_CURRENT_COLOR)[3], 0.5f);
}

// The lab with the real textures at 1024 x 1024 (1.28 pixels a unit across, 1.71 up): with these
// seeds disc 19 (radius 37 at (473, 247)) stands clear of every other disc. It is textured inside,
// its outline is not the white of the target, and the target shows white around it.
TEST(DiscsSceneLabTest, TheIsolatedDiscIsTexturedAndOutlinedWhereTheLayoutPutsIt) {
    const LabRun run = runSceneLab("discs", {"--progress", "0", "--order-seeds", "15595,8547,24243", "--run-seeds",
                                             "4294,1,1", "--rand-seed", "1"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    const LabPicture& picture = run.frames[0];
    const ShapePlace centre = placeShape(19, shapeSeeds(15595, 8547, 24243, 4294));
    ASSERT_EQ(centre.x, 473.0f);
    ASSERT_EQ(centre.y, 247.0f);
    const float radius = 37;
    auto white = [&](float x, float y) {
        const uint8_t* p = picture.at(static_cast<int>(x * picture.width / 800),
                                      picture.height - 1 - static_cast<int>(y * picture.height / 600));
        return isWhite(p);
    };
    int inside = 0, whiteInside = 0, outlineWhite = 0, aroundWhite = 0;
    for (int k = 0; k < 72; ++k) {
        const float s = std::sin(k * 0.08726646f), c = std::cos(k * 0.08726646f);
        for (float f = 0; f < 0.85f; f += 0.1f, ++inside) whiteInside += white(centre.x + f * radius * s, centre.y + f * radius * c);
        outlineWhite += white(centre.x + radius * s, centre.y + radius * c);
        aroundWhite += white(centre.x + (radius + 5) * s, centre.y + (radius + 5) * c);
    }
    EXPECT_LT(whiteInside, inside / 10) << "the disc is not textured";
    EXPECT_EQ(outlineWhite, 0);
    EXPECT_EQ(aroundWhite, 72);
}

}  // namespace
}  // namespace vesk
