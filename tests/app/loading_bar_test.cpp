// drawLoadingBar on the real Mesa rasterizer: white screen, a black 3-px line across the middle.
#include "state/app_state.h"
#include "app/loading_bar.h"
#include "platform/gl.h"
#include "platform/platform.h"
#include "tests/app/app_tests_window.h"
#include "tests/support/headless_gl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr int kWidth = kAppTestsWidth, kHeight = kAppTestsHeight;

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

int quitHandlerCalls = 0;
void countQuit() { ++quitHandlerCalls; }

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event ofType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event windowClose() {
    SDL_Event e = ofType(SDL_WINDOWEVENT);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return e;
}

// The bar's pump takes one message per draw and dispatches it; a quit request or Escape among them
// ends the loading at that draw instead of being lost. A window close is dispatched first (posting
// the quit request), which the next draw takes.
TEST_F(LoadingBarTest, AQuitOrEscapeTakenByThePumpEndsTheLoadingAtThatDraw) {
    struct Case {
        std::string name;
        std::vector<SDL_Event> queued;
        int quitAtDraw;  // 1-based; 0: never within four draws
    };
    const Case cases[] = {
        {"escape", {keyDown(SDLK_ESCAPE)}, 1},
        {"quit request", {ofType(SDL_QUIT)}, 1},
        {"window close", {windowClose()}, 2},
        {"mouse motion, then escape", {ofType(SDL_MOUSEMOTION), keyDown(SDLK_ESCAPE)}, 2},
        {"two other keys, then a quit request", {keyDown(SDLK_a), keyDown(SDLK_RETURN), ofType(SDL_QUIT)}, 3},
        {"another key", {keyDown(SDLK_a)}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        while (platform::takeMessage() != platform::WindowMessage::None) {}  // an empty queue
        setLoadingQuitHandler(countQuit);
        quitHandlerCalls = 0;
        for (SDL_Event e : c.queued) ASSERT_EQ(SDL_PushEvent(&e), 1) << c.name;
        for (int draw = 1; draw <= 4; ++draw) {
            drawLoadingBar(0.5f);
            const bool quitting = c.quitAtDraw != 0 && draw >= c.quitAtDraw;
            EXPECT_EQ(loadingQuitRequested(), quitting) << c.name << ", draw " << draw;
            // Remembered: every later draw would end the run too (the presentation's handler never returns).
            EXPECT_EQ(quitHandlerCalls, quitting ? draw - c.quitAtDraw + 1 : 0) << c.name << ", draw " << draw;
        }
    }
    setLoadingQuitHandler(nullptr);
}

// Without a handler (the capture tool) the request is only remembered, and the bar is still drawn.
TEST_F(LoadingBarTest, WithoutAHandlerTheQuitIsRememberedAndTheBarDrawn) {
    while (platform::takeMessage() != platform::WindowMessage::None) {}
    setLoadingQuitHandler(nullptr);
    SDL_Event e = keyDown(SDLK_ESCAPE);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    drawLoadingBar(1.0f);
    EXPECT_TRUE(loadingQuitRequested());
    EXPECT_EQ(blackRows(frame(), kWidth / 2), 3);
    setLoadingQuitHandler(nullptr);
    EXPECT_FALSE(loadingQuitRequested());  // a new loading starts with no request
}

}  // namespace
}  // namespace vesk
