// The SDL backend's window messages on the real SDL event queue (offscreen driver): each kind is
// told apart, one message is taken per call, and dispatching a window close posts the quit request.
#include "platform/platform.h"
#include "tests/support/headless_gl.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace vesk {
namespace {

using platform::WindowMessage;

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(64, 64));
        while (platform::takeMessage() != WindowMessage::None) {}  // start from an empty queue
    }
    static void pushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void pushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void pushWindowClose() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

TEST_F(MessagesTest, EachKindIsToldApartOneAtATime) {
    pushKey(SDLK_a);
    pushKey(SDLK_ESCAPE);
    pushType(SDL_MOUSEMOTION);
    pushType(SDL_QUIT);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::OtherKey);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Escape);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Other);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Quit);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::None);  // does not wait
}

TEST_F(MessagesTest, DispatchingAWindowClosePostsTheQuitRequest) {
    pushWindowClose();
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Other);
    EXPECT_EQ(platform::takeMessage(), WindowMessage::None);  // not yet dispatched: no quit
    pushWindowClose();
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Other);
    platform::dispatchMessage();
    EXPECT_EQ(platform::takeMessage(), WindowMessage::Quit);
    // A quit taken and dispatched is gone from the queue: whoever takes it must act on its kind
    // (the loading bar remembers it before dispatching).
    platform::dispatchMessage();
    EXPECT_EQ(platform::takeMessage(), WindowMessage::None);
}

}  // namespace
}  // namespace vesk
