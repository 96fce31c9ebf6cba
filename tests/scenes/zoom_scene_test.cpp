// ZoomScene: the five texture-window curves, the picture they show (sampled through a stand-in
// texture whose colour is its own texture coordinate), the picture choice, the per-frame tint
// and the GL state the scene leaves; then one run in the scene lab with the real textures.
#include "scenes/flat/zoom_scene.h"

#include "scenes/scene_random.h"
#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vesk {
namespace {

using namespace vesk::test;

TEST(ZoomWindowTest, CurvesAtTheirEndsAndMiddle) {
    struct Case {
        int32_t curve;
        float p;
        float w;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f},  {0, 1.0f, 0.35f}, {0, 0.5f, 0.175f},                              // 0.35 p
        {1, 0.0f, 0.6f},  {1, 0.5f, 0.65f},                                                  // 0.4 p^3 + 0.6
        {2, 0.0f, 0.6f},  {2, 1.0f, 0.4f * std::sin(1.6f) + 0.6f},                           // 0.4 sin(1.6 p) + 0.6
        {3, 0.0f, 0.6f},  {3, 0.5f, 0.1f * std::sin(0.8f) + 0.6f},                           // 0.4 p^2 sin(1.6 p) + 0.6
        {4, 0.0f, 0.0f},  {4, 0.5f, 0.021875f}, {4, 1.0f, 0.35f},                            // 0.35 p^4
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ZoomScene::textureWindow(c.curve, c.p), c.w, 1e-6f) << "curve " << c.curve << " at " << c.p;
    // Curve 1 reaches the whole picture turned by 180 degrees exactly, not a hair short of it.
    EXPECT_EQ(ZoomScene::textureWindow(1, 1.0f), 1.0f);
}

class ZoomSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openFlatSceneGL()) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        appState.runSeed3 = 0;
        appState.orderSeed2 = 0;
    }

    // One frame over black with a tint of 0.45.
    void drawTinted(float progress) {
        clearWindow(0.0f);
        setUpFrameMatrices();
        setRandomSeed(seedWithNextDraw(true, 0.5f));
        ZoomScene::draw(progress);
    }
};

// The quad covers the window; a pixel at window fraction (fx, fy) samples (w + (1 - 2w) fx,
// w + (1 - 2w) fy): the whole picture for w = 0, a central window for w < 0.5 and the picture
// turned by 180 degrees for w = 1.
TEST_F(ZoomSceneTest, TheWindowShowsTheWholePictureAZoomOrTheTurnedPicture) {
    struct Case {
        int32_t orderSeed2;
        float p;
        float w;
    };
    for (const Case c : {Case{0, 0.0f, 0.0f}, Case{5, 1.0f, 0.35f}, Case{1, 1.0f, 1.0f}, Case{4, 0.5f, 0.021875f}}) {
        SCOPED_TRACE(testing::Message() << "orderSeed2 " << c.orderSeed2 << ", progress " << c.p);
        appState.orderSeed2 = c.orderSeed2;
        drawTinted(c.p);
        for (const auto& [x, y] : {std::pair{40, 30}, std::pair{400, 300}, std::pair{700, 100}, std::pair{120, 560}}) {
            const float fx = (x + 0.5f) / kWindowWidth, fy = (y + 0.5f) / kWindowHeight;
            const Colour seen = pixelAt(x, y);
            EXPECT_NEAR(seen.r, kPictureTint * sampledTexel(c.w + (1 - 2 * c.w) * fx), 2.0f) << x << "," << y;
            EXPECT_NEAR(seen.g, kPictureTint * sampledTexel(c.w + (1 - 2 * c.w) * fy), 2.0f) << x << "," << y;
        }
    }
}

TEST_F(ZoomSceneTest, ThePictureIsOneOfTheLastThreeOfTheFifthSet) {
    for (const int32_t runSeed3 : {0, 1, 2, 32767}) {
        appState.runSeed3 = runSeed3;
        drawTinted(0.3f);
        EXPECT_NEAR(pixelAt(400, 300).b, kPictureTint * standInBlue(4, 5 + runSeed3 % 3), 1.0f) << runSeed3;
    }
}

TEST_F(ZoomSceneTest, OneDrawAFrameBlacksThePictureOutBelowOneHalf) {
    expectTintPerFrame(0.5f, [] {
        clearWindow(0.0f);
        setUpFrameMatrices();
        ZoomScene::draw(0.0f);
    });
}

TEST_F(ZoomSceneTest, LeavesTheProjectionDepthAndBlendingAsTheFrameContractSays) {
    expectTintedPictureAddedToGrey([] { ZoomScene::draw(0.0f); });
}

// The real textures through the lab: curve 1 at p = 1 turns the picture, curve 0 at p = 0 shows it
// whole, so the two pictures are each other turned by 180 degrees wherever both are tinted.
TEST(ZoomSceneLabTest, CurveOneAtTheEndIsCurveZeroAtTheStartTurnedOver) {
    const uint32_t sceneSeed = seedWithNextDraw(true, 0.5f);
    auto run = [&](const char* orderSeeds, const char* progress) {
        return runSceneLab("zoom", {"--order-seeds", orderSeeds, "--run-seeds", "1,1,4", "--progress", progress,
                                    "--scene-rand-seed", std::to_string(sceneSeed)});
    };
    const LabRun whole = run("3,5,7", "0");
    const LabRun turned = run("3,6,7", "1");
    ASSERT_EQ(whole.exitStatus, 0) << whole.output;
    ASSERT_EQ(turned.exitStatus, 0) << turned.output;
    ASSERT_EQ(whole.frames.size(), 1u);
    ASSERT_EQ(turned.frames.size(), 1u);
    const LabPicture& a = whole.frames[0];
    const LabPicture& b = turned.frames[0];
    ASSERT_EQ(a.width, b.width);
    int differing = 0, varied = 0;
    for (int y = 0; y < a.height; y += 7)
        for (int x = 0; x < a.width; x += 7) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(a.width - 1 - x, a.height - 1 - y);
            for (int c = 0; c < 3; ++c) differing += std::abs(p[c] - q[c]) > 2;
            varied += p[0] != a.at(0, 0)[0];
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(varied, 1000) << "the picture is flat: no texture was drawn";
}

}  // namespace
}  // namespace vesk
