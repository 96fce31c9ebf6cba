// FlickerScene and the re-pick it shares with TileGridScene: the pick's timing at several frame
// rates, the picture of the pick over the whole window, re-picked on every other frame below 80
// frames a second, the pick shared with the tile grid, the tint drawn each frame, the blend function
// it keeps and the state it leaves; then the lab's frames with the real noise textures.
#include "scenes/flat/flicker_scene.h"

#include "platform/crand.h"
#include "scenes/flat/screen_quad.h"
#include "scenes/flat/tile_grid_scene.h"
#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vesk {
namespace {

using namespace vesk::test;

// From the initial timer of -1: the frames (0-based) on which a pick is drawn, for a frame delta.
TEST(FlickerPickTest, RepicksWhenTheTimerHasRunBelowZero) {
    struct Case {
        float delta;
        std::vector<int> pickFrames;
    };
    const Case cases[] = {
        {0.02f, {0, 2, 4, 6, 8}},    // 50 fps: every other frame
        {1.0f / 60, {0, 2, 4, 6, 8}}, // 60 fps, the lab's default
        {0.0125f, {0, 3, 6, 9}},      // exactly the hold: the timer reaches 0, which is not below 0
        {0.01f, {0, 3, 6, 9}},        // 100 fps
        {0.005f, {0, 4, 8}},          // 200 fps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta);
        float timer = -1.0f;
        int32_t pick = 0;
        csrand(99);
        std::vector<int> picked;
        for (int frame = 0; frame < 10; ++frame) {
            const uint32_t before = crandState();
            stepFlickerPick(timer, pick, c.delta);
            if (crandState() == before) continue;
            picked.push_back(frame);
            // The pick is that one crand draw mod 4.
            crandState() = before;
            EXPECT_EQ(pick, crand() % 4);
            EXPECT_EQ(timer, kFlickerRepickSeconds);
        }
        EXPECT_EQ(picked, c.pickFrames);
    }
}

class FlickerSceneTest : public PickedPictureSceneTest {
protected:
    void drawTinted() {
        clearWindow(0.0f);
        setUpFrameMatrices();
        setRandomSeed(seedWithNextDraw(true, 0.05f));
        FlickerScene::draw();
    }
};

// The picked noise picture fills the window once, (0, 0) at the bottom left.
TEST_F(FlickerSceneTest, ThePickFillsTheWindow) {
    for (int32_t pick = 0; pick < 4; ++pick) {
        appState.flickerPick = pick;
        appState.flickerTimer = 1.0f;
        drawTinted();
        for (const auto& [x, y] : {std::pair{10, 590}, std::pair{400, 300}, std::pair{780, 20}}) {
            const Colour seen = pixelAt(x, y);
            EXPECT_NEAR(seen.b, kPictureTint * standInBlue(0, pick), 1.0f) << "pick " << pick;
            EXPECT_NEAR(seen.r, kPictureTint * sampledTexel((x + 0.5f) / kWindowWidth), 2.0f) << x << "," << y;
            EXPECT_NEAR(seen.g, kPictureTint * sampledTexel((y + 0.5f) / kWindowHeight), 2.0f) << x << "," << y;
        }
    }
}

// At 50 frames a second the picture holds for two frames: frames 0 and 1 show the first crand pick,
// 2 and 3 the second, 4 and 5 the third.
TEST_F(FlickerSceneTest, BelowEightyFramesASecondThePictureChangesEveryOtherFrame) {
    csrand(31337);
    int32_t picks[3];
    for (int32_t& pick : picks) pick = crand() % 4;
    csrand(31337);
    appState.flickerTimer = -1.0f;
    for (int frame = 0; frame < 6; ++frame) {
        drawTinted();
        EXPECT_NEAR(pixelAt(400, 300).b, kPictureTint * standInBlue(0, picks[frame / 2]), 1.0f) << "frame " << frame;
    }
}

// The tile grid's re-pick and the flicker's are one: a pick made by the tile grid is what the
// flicker shows next, and the flicker's frame runs the same timer down.
TEST_F(FlickerSceneTest, SharesThePickWithTheTileGrid) {
    csrand(5);
    const int32_t pick = crand() % 4;
    csrand(5);
    appState.flickerTimer = -1.0f;
    setUpFrameMatrices();
    TileGridScene::draw();
    drawTinted();
    EXPECT_NEAR(pixelAt(400, 300).b, kPictureTint * standInBlue(0, pick), 1.0f);
    EXPECT_FLOAT_EQ(appState.flickerTimer, kFlickerRepickSeconds - 0.02f);
}

TEST_F(FlickerSceneTest, OneDrawAFrameBlacksThePictureOutBelowOneTwentieth) {
    expectTintPerFrame(0.05f, [] {
        clearWindow(0.0f);
        setUpFrameMatrices();
        FlickerScene::draw();
    });
}

TEST_F(FlickerSceneTest, KeepsTheBlendFunctionAndLeavesTheFrameContractState) {
    expectBlendFunctionKept(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, [] { FlickerScene::draw(); });
}

// drawScreenQuad repeats the bound texture repeatS times across and repeatT times up the window,
// with the matrices as found, an identity modelview, the depth test off and depth writes on.
TEST_F(FlickerSceneTest, ScreenQuadRepeatsTheBoundTexture) {
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, appState.textureSets[2]->textures[5].glName);
    clearWindow(0.0f);
    setUpFrameMatrices();
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    drawScreenQuad(2.0f, 3.0f);
    expectPictureSceneState(projection);
    for (const auto& [x, y] : {std::pair{50, 50}, std::pair{390, 180}, std::pair{610, 420}, std::pair{790, 590}}) {
        const float s = 2 * (x + 0.5f) / kWindowWidth, t = 3 * (y + 0.5f) / kWindowHeight;
        const Colour seen = pixelAt(x, y);
        EXPECT_NEAR(seen.r, sampledTexel(s - std::floor(s)), 2.0f) << x << "," << y;
        EXPECT_NEAR(seen.g, sampledTexel(t - std::floor(t)), 2.0f) << x << "," << y;
        EXPECT_EQ(seen.b, standInBlue(2, 5));
    }
}

// The lab at 60 frames a second: the pick of frame 0 holds on frame 1 and a new one is drawn on
// frame 2, so frames 0 and 1 are the same picture (the lab sets no blend function, so GL's
// (ONE, ZERO) makes each frame replace the last).
TEST(FlickerSceneLabTest, FramesZeroAndOneShowOnePick) {
    const std::vector<std::string> args{"--frames", "2", "--fps", "60", "--rand-seed", "4242", "--scene-rand-seed",
                                        std::to_string(seedWithTintedFrames(2, 0.05f))};
    const LabRun flicker = runSceneLab("flicker", args);
    ASSERT_EQ(flicker.exitStatus, 0) << flicker.output;
    ASSERT_EQ(flicker.frames.size(), 2u);
    const LabPicture& first = flicker.frames[0];
    int unequal = 0, varied = 0;
    for (int y = 0; y < first.height; y += 5)
        for (int x = 0; x < first.width; x += 5) {
            unequal += std::memcmp(first.at(x, y), flicker.frames[1].at(x, y), 3) != 0;
            varied += first.at(x, y)[0] != first.at(0, 0)[0];
        }
    EXPECT_EQ(unequal, 0);
    EXPECT_GT(varied, 1000) << "the picture is flat: no texture was drawn";
}

}  // namespace
}  // namespace vesk
