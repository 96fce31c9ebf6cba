// drawLoadingBar on the real Mesa rasterizer: white screen, a black 3-px line across the middle.
#include "state/app_state.h"
#include "app/loading_bar.h"
#include "platform/gl.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

constexpr int kWidth = 400, kHeight = 300;

class LoadingBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(kWidth, kHeight)) << "no headless GL context on Mesa";
    }

    // The frame just presented: drawLoadingBar swaps, so read the front buffer.
    std::vector<unsigned char> frame() {
        std::vector<unsigned char> pixels(kWidth * kHeight * 4);
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static bool isBlack(const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* px = &p[(y * kWidth + x) * 4];
        return px[0] == 0 && px[1] == 0 && px[2] == 0;
    }
    static bool isWhite(const std::vector<unsigned char>& p, int x, int y) {
        const unsigned char* px = &p[(y * kWidth + x) * 4];
        return px[0] == 255 && px[1] == 255 && px[2] == 255;
    }

    // Rows of column x that are black.
    static int blackRows(const std::vector<unsigned char>& p, int x) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) n += isBlack(p, x, y);
        return n;
    }
};

TEST_F(LoadingBarTest, ZeroProgressIsAWhiteScreen) {
    drawLoadingBar(0.0f);
    auto p = frame();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) ASSERT_TRUE(isWhite(p, x, y)) << x << "," << y;
}

TEST_F(LoadingBarTest, LineIsThreePixelsThickAcrossTheMiddleAndFollowsProgress) {
    struct Case {
        float progress;
        int lastBlackColumnAtLeast, firstWhiteColumnAtMost;
    };
    // The 800-unit space is stretched over the 400-px viewport.
    for (Case c : {Case{0.25f, 95, 105}, Case{0.5f, 195, 205}, Case{1.0f, kWidth - 1, kWidth}, Case{1.225f, kWidth - 1, kWidth}}) {
        drawLoadingBar(c.progress);
        auto p = frame();
        int x0 = 2;
        EXPECT_EQ(blackRows(p, x0), 3) << "progress " << c.progress;
        // The line sits on the middle row.
        int mid = kHeight / 2;
        EXPECT_TRUE(isBlack(p, x0, mid) || isBlack(p, x0, mid - 1)) << c.progress;
        int lastBlack = -1;
        for (int x = 0; x < kWidth; ++x)
            if (blackRows(p, x) > 0) lastBlack = x;
        EXPECT_GE(lastBlack, c.lastBlackColumnAtLeast - 1) << "progress " << c.progress;
        EXPECT_LT(lastBlack, c.firstWhiteColumnAtMost) << "progress " << c.progress;
        // Nothing but the line is drawn.
        EXPECT_TRUE(isWhite(p, kWidth / 3, 10));
    }
}

TEST_F(LoadingBarTest, LeavesTheClearColourAndModelviewCurrent) {
    drawLoadingBar(0.5f);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 1.0f);
    EXPECT_EQ(clear[1], 1.0f);
    EXPECT_EQ(clear[2], 1.0f);
    EXPECT_EQ(clear[3], 0.0f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
}  // namespace vesk
