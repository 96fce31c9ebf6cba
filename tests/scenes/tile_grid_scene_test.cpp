// TileGridScene: which noise picture each of the 16 tiles shows and how, the re-pick it runs, the
// tint drawn each frame, the blend function it keeps and the rest of the state it leaves; then the
// lab's pictures with the real noise textures.
#include "scenes/flat/tile_grid_scene.h"

#include "platform/crand.h"
#include "tests/scenes/flat_scene_fixture.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vesk {
namespace {

using namespace vesk::test;

constexpr int kTileWidth = kWindowWidth / 4, kTileHeight = kWindowHeight / 4;

class TileGridSceneTest : public PickedPictureSceneTest {
protected:
    // One tinted frame over black with the pick held (the timer only runs down).
    void drawTintedWithPick(int32_t pick) {
        appState.flickerPick = pick;
        appState.flickerTimer = 1.0f;
        clearWindow(0.0f);
        setUpFrameMatrices();
        setRandomSeed(seedWithNextDraw(true, 0.05f));
        TileGridScene::draw();
    }
};

// Column by column, the tile counter starts at 2: rows 0 and 2 (from the bottom) show the pick,
// rows 1 and 3 the picture two further on, each tile the whole picture once.
TEST_F(TileGridSceneTest, RowsAlternateBetweenThePickAndThePictureTwoOn) {
    for (int32_t pick = 0; pick < 4; ++pick) {
        SCOPED_TRACE(testing::Message() << "pick " << pick);
        drawTintedWithPick(pick);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                const int picture = row % 2 == 0 ? pick : (pick + 2) % 4;
                // A quarter and three quarters of the way across and up the tile.
                const int x = column * kTileWidth + kTileWidth / 4, y = row * kTileHeight + 3 * kTileHeight / 4;
                const Colour seen = pixelAt(x, y);
                EXPECT_NEAR(seen.b, kPictureTint * standInBlue(0, picture), 1.0f) << "tile " << column << "," << row;
                EXPECT_NEAR(seen.r, kPictureTint * sampledTexel((kTileWidth / 4 + 0.5f) / kTileWidth), 2.0f);
                EXPECT_NEAR(seen.g, kPictureTint * sampledTexel((3 * kTileHeight / 4 + 0.5f) / kTileHeight), 2.0f);
            }
    }
}

// A negative timer re-picks from crand before the tiles are bound; a running timer only counts down.
TEST_F(TileGridSceneTest, TheDrawRunsTheRepickBeforeBindingTheTiles) {
    csrand(777);
    const int32_t expected = crand() % 4;
    csrand(777);
    appState.flickerPick = (expected + 1) % 4;
    appState.flickerTimer = -1.0f;
    clearWindow(0.0f);
    setUpFrameMatrices();
    setRandomSeed(seedWithNextDraw(true, 0.05f));
    TileGridScene::draw();
    EXPECT_EQ(appState.flickerPick, expected);
    EXPECT_FLOAT_EQ(appState.flickerTimer, kFlickerRepickSeconds);
    EXPECT_NEAR(pixelAt(50, 50).b, kPictureTint * standInBlue(0, expected), 1.0f);

    TileGridScene::draw();
    EXPECT_EQ(appState.flickerPick, expected);
    EXPECT_FLOAT_EQ(appState.flickerTimer, kFlickerRepickSeconds - 0.02f);
}

TEST_F(TileGridSceneTest, OneDrawAFrameBlacksThePictureOutBelowOneTwentieth) {
    expectTintPerFrame(0.05f, [] {
        appState.flickerTimer = 1.0f;
        clearWindow(0.0f);
        setUpFrameMatrices();
        TileGridScene::draw();
    });
}

TEST_F(TileGridSceneTest, KeepsTheBlendFunctionAndLeavesTheFrameContractState) {
    expectBlendFunctionKept(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, [] { TileGridScene::draw(); });
}

// The lab at 1024 x 1024: every tile is exactly one 256 x 256 noise picture, so tiles of rows of the
// same parity are equal pixel for pixel and rows 0 and 1 show different pictures.
TEST(TileGridSceneLabTest, TilesOfRowsOfOneParityAreTheSamePicture) {
    const LabRun run = runSceneLab("tile-grid", {"--frames", "3", "--fps", "60", "--rand-seed", "4242",
                                                 "--scene-rand-seed", std::to_string(seedWithNextDraw(true, 0.05f))});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 3u);
    for (size_t f = 0; f < run.frames.size(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const LabPicture& picture = run.frames[f];
        ASSERT_EQ(picture.width, 1024);
        const int tile = picture.width / 4;
        int unequal = 0, rowsDiffer = 0;
        for (int y = 0; y < tile; y += 3)
            for (int x = 0; x < tile; x += 3) {
                const uint8_t* reference = picture.at(x, y);  // row 3, the top one, of column 0
                for (int column = 0; column < 4; ++column)
                    for (const int row : {1, 3})
                        unequal += std::memcmp(picture.at(column * tile + x, (3 - row) * tile + y), reference, 3) != 0;
                rowsDiffer += std::memcmp(picture.at(x, 3 * tile + y), reference, 3) != 0;
            }
        EXPECT_EQ(unequal, 0);
        EXPECT_GT(rowsDiffer, 1000) << "rows 0 and 1 show the same picture";
    }
}

}  // namespace
}  // namespace vesk
