// BackdropScene: the picture the order seeds choose, drawn once over the whole window under
// (ONE, SRC_COLOR), black on the frames whose tint draw is below one half, and the state it leaves;
// then the lab's picture with the real textures.
#include "scenes/flat/backdrop_scene.h"

#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

using namespace vesk::test;

struct SeedCase {
    int32_t seed1, seed2, seed3;
    int32_t set, index;
};

// orderSeed2 mod 3 chooses the set; the index comes from orderSeed3, orderSeed2 or orderSeed1.
constexpr SeedCase kSeedCases[] = {
    {5, 0, 7, 0, 3},          {5, 3, 2, 0, 2},        {9, 30000, 32767, 0, 3},  // set 0, orderSeed3 mod 4
    {2, 1, 0, 1, 3},          {2, 4, 0, 1, 6},        {0, 32767, 0, 1, 3},      // set 1, orderSeed2 mod 6 + 2
    {8, 2, 0, 4, 2},          {0, 5, 1, 4, 0},        {32767, 32765, 3, 4, 1},  // set 4, orderSeed1 mod 3
};

TEST(BackdropPictureTest, TheOrderSeedsChooseSetAndIndex) {
    for (const SeedCase& c : kSeedCases) {
        const BackdropScene::Picture picture = BackdropScene::choosePicture(c.seed1, c.seed2, c.seed3);
        EXPECT_EQ(picture.set, c.set) << c.seed1 << "," << c.seed2 << "," << c.seed3;
        EXPECT_EQ(picture.index, c.index) << c.seed1 << "," << c.seed2 << "," << c.seed3;
    }
}

class BackdropSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openFlatSceneGL()) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        appState.orderSeed1 = appState.orderSeed2 = appState.orderSeed3 = 0;
    }
};

// Over black the blend (ONE, SRC_COLOR) leaves the tinted picture itself: the chosen texture once
// over the window, (0, 0) at the bottom left.
TEST_F(BackdropSceneTest, DrawsTheChosenPictureOverTheWindow) {
    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE(testing::Message() << "seeds " << c.seed1 << "," << c.seed2 << "," << c.seed3);
        appState.orderSeed1 = c.seed1;
        appState.orderSeed2 = c.seed2;
        appState.orderSeed3 = c.seed3;
        clearWindow(0.0f);
        setUpFrameMatrices();
        setRandomSeed(seedWithNextDraw(true, 0.5f));
        BackdropScene::draw();
        for (const auto& [x, y] : {std::pair{10, 590}, std::pair{400, 300}, std::pair{780, 20}}) {
            const Colour seen = pixelAt(x, y);
            EXPECT_NEAR(seen.b, kPictureTint * standInBlue(c.set, c.index), 1.0f);
            EXPECT_NEAR(seen.r, kPictureTint * sampledTexel((x + 0.5f) / kWindowWidth), 2.0f) << x << "," << y;
            EXPECT_NEAR(seen.g, kPictureTint * sampledTexel((y + 0.5f) / kWindowHeight), 2.0f) << x << "," << y;
        }
    }
}

TEST_F(BackdropSceneTest, OneDrawAFrameBlacksThePictureOutBelowOneHalf) {
    expectTintPerFrame(0.5f, [] {
        clearWindow(0.0f);
        setUpFrameMatrices();
        BackdropScene::draw();
    });
}

// Over a grey window the blend (ONE, SRC_COLOR) adds the grey times the picture to the picture.
TEST_F(BackdropSceneTest, SetsTheAdditiveBlendAndLeavesTheFrameContractState) {
    glBlendFunc(GL_ZERO, GL_ONE);
    expectTintedPictureAddedToGrey([] { BackdropScene::draw(); });
}

// The lab's white start under (ONE, SRC_COLOR) doubles the tinted picture; a black-out frame
// turns the white to black.
TEST(BackdropSceneLabTest, TintedFrameShowsAPictureBlackFrameIsBlack) {
    const uint32_t tinted = seedWithNextDraw(true, 0.5f);
    const uint32_t black = seedWithNextDraw(false, 0.5f);
    for (const uint32_t seed : {tinted, black}) {
        const LabRun run = runSceneLab("backdrop", {"--order-seeds", "4,2,9", "--scene-rand-seed", std::to_string(seed)});
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        ASSERT_EQ(run.frames.size(), 1u);
        const LabPicture& picture = run.frames[0];
        int lit = 0, varied = 0, samples = 0;
        for (int y = 0; y < picture.height; y += 9)
            for (int x = 0; x < picture.width; x += 9, ++samples) {
                lit += picture.at(x, y)[0] + picture.at(x, y)[1] + picture.at(x, y)[2] > 0;
                varied += picture.at(x, y)[0] != picture.at(0, 0)[0];
            }
        if (seed == tinted) {
            EXPECT_GT(varied, samples / 4) << "the picture is flat: no texture was drawn";
        } else {
            EXPECT_EQ(lit, 0) << "a black-out frame lit pixels";
        }
    }
}

}  // namespace
}  // namespace vesk
