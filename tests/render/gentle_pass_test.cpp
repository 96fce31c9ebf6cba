// The gentle pass on Mesa: the band pass's picture through the limiter onto the window, read back.
// A steady picture must come out byte for byte as the band pass alone draws it; a whole-picture
// light/dark alternation at 6 flashes a second, which fails the thresholds as the band pass draws
// it, must come out at no more than three; and the pass must leave the state the band pass leaves.
#include "render/gentle_pass.h"

#include "flash/flash_analyser.h"
#include "render/post_passes.h"
#include "render_fixture.h"

#include <algorithm>
#include <string>

namespace vesk::test {
namespace {

constexpr int kFps = 60;

class GentlePassTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (HasFatalFailure()) return;
        std::string failure;
        // A fresh pass (and limiter) for each test; the old one is simply left, as the show leaves
        // what it makes.
        ASSERT_TRUE(prepareGentlePass(&failure)) << failure;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    static int32_t frameMs(int frame) { return static_cast<int32_t>(frame * 1000 / kFps); }
};

// postTexture filled with one colour; the band pass (times 1) turns (0, 0, 0) into dark red
// (0.45, 0, 0) and (0.5, 0.5, 1) into white.
void fillPost(float r, float g, float b) { fillTarget(appState.postTexture, r, g, b, 1.0f); }

TEST_F(GentlePassTest, ASteadyPictureComesThroughAsTheBandPassDrawsIt) {
    Image pattern = patternImage(kTarget);
    uploadImage(appState.postTexture, pattern);
    drawBandPass(1);
    Image plain = readWindow();
    for (int f = 0; f < 30; ++f) {
        drawGentleBandPass(1, frameMs(f));
        Image gentle = readWindow();
        ASSERT_TRUE(std::equal(gentle.data(), gentle.data() + kWindowWidth * kWindowHeight * 4, plain.data(),
                               plain.data() + kWindowWidth * kWindowHeight * 4))
            << "frame " << f << " differs from the band pass alone";
        EXPECT_EQ(lastGentleFrame().heldCells, 0u);
    }
}

TEST_F(GentlePassTest, AWholePictureAlternationIsHeldToThreeFlashesASecond) {
    flash::FlashAnalyser plain(flash::FlashAnalyserSetup{kWindowWidth, kWindowHeight, kFps, 0});
    flash::FlashAnalyser gentle(flash::FlashAnalyserSetup{kWindowWidth, kWindowHeight, kFps, 0});
    int plainMost = 0, gentleMost = 0, heldFrames = 0;
    bool sawDark = false, sawLight = false;
    for (int f = 0; f < 2 * kFps; ++f) {
        const bool light = (f / 5) % 2 == 1;  // six flashes a second
        if (light)
            fillPost(0.5f, 0.5f, 1.0f);
        else
            fillPost(0.0f, 0.0f, 0.0f);
        drawBandPass(1);
        Image drawn = readWindow();
        plainMost = std::max(plainMost, plain.addFrame(drawn.data()).flashes);
        drawGentleBandPass(1, frameMs(f));
        Image shown = readWindow();
        gentleMost = std::max(gentleMost, gentle.addFrame(shown.data()).flashes);
        if (lastGentleFrame().heldCells) ++heldFrames;
        const Pixel centre = shown.at(kWindowWidth / 2, kWindowHeight / 2);
        sawDark = sawDark || (centre.g < 20 && centre.r > 100);
        sawLight = sawLight || centre.g > 235;
    }
    EXPECT_GT(plainMost, 3) << "the alternation itself must fail";
    EXPECT_LE(gentleMost, 3);
    EXPECT_GE(gentleMost, 2) << "held to the budget, not frozen";
    EXPECT_GT(heldFrames, 0);
    EXPECT_TRUE(sawDark && sawLight) << "both states still show";
}

TEST_F(GentlePassTest, LeavesTheStateTheBandPassLeaves) {
    fillPost(0.2f, 0.4f, 0.6f);
    drawGentleBandPass(1, 0);
    GLint program = -1;
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0) << "the window is bound";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWindowWidth);
    EXPECT_EQ(viewport[3], kWindowHeight);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<int>(appState.postTexture));
    EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

}  // namespace
}  // namespace vesk::test
