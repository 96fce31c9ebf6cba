// The main loop's decision for each kind of message, and a flood of messages that holds frames back.
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace vesk {
namespace {

using platform::WindowMessage;

TEST(MainLoop, DecisionForEachKindOfMessage) {
    EXPECT_EQ(decideLoopStep(WindowMessage::None), LoopStep::DrawFrame);
    EXPECT_EQ(decideLoopStep(WindowMessage::Quit), LoopStep::Leave);
    EXPECT_EQ(decideLoopStep(WindowMessage::Escape), LoopStep::Leave);
    EXPECT_EQ(decideLoopStep(WindowMessage::OtherKey), LoopStep::Discard);
    EXPECT_EQ(decideLoopStep(WindowMessage::Other), LoopStep::Dispatch);
}

// A scripted queue: each pass takes the next entry; an empty queue means "nothing waiting".
// The log records what the loop did, one letter a step: p(osition read), d(ispatch), F(rame).
struct Script {
    std::deque<WindowMessage> queue;
    std::string log;
    int framesBeforeEscape = 0;  // after this many frames an Escape arrives
    int frames = 0;
};
Script* script = nullptr;

void readPosition(int* order, int* row) {
    script->log += 'p';
    *order = 3;
    *row = 7;
}
WindowMessage take() {
    if (script->queue.empty()) {
        if (script->frames >= script->framesBeforeEscape) return WindowMessage::Escape;
        return WindowMessage::None;
    }
    WindowMessage m = script->queue.front();
    script->queue.pop_front();
    return m;
}
void dispatch() { script->log += 'd'; }
void frame(int order, int row) {
    EXPECT_EQ(order, 3);
    EXPECT_EQ(row, 7);
    script->log += 'F';
    ++script->frames;
}

std::string run(std::deque<WindowMessage> queue, int framesBeforeEscape) {
    Script s;
    s.queue = std::move(queue);
    s.framesBeforeEscape = framesBeforeEscape;
    script = &s;
    runMainLoop(MainLoopIo{readPosition, take, dispatch, frame});
    script = nullptr;
    return s.log;
}

TEST(MainLoop, AFloodOfMessagesDrawsNoFrameUntilTheQueueIsEmpty) {
    std::deque<WindowMessage> flood(50, WindowMessage::Other);
    flood.insert(flood.begin() + 10, 5, WindowMessage::OtherKey);
    std::string log = run(flood, 2);
    // 55 passes that handle messages (50 dispatched, 5 keys discarded), then 2 frames, then Escape.
    std::string expected;
    for (int i = 0; i < 55; ++i) expected += (i >= 10 && i < 15) ? "p" : "pd";
    expected += "pFpFp";
    EXPECT_EQ(log, expected);
}

TEST(MainLoop, QuitAndEscapeLeaveAtOnceAndKeysAreNeverDispatched) {
    EXPECT_EQ(run({WindowMessage::Quit, WindowMessage::Other}, 100), "p");
    EXPECT_EQ(run({WindowMessage::OtherKey, WindowMessage::Escape, WindowMessage::Other}, 100), "pp");
    EXPECT_EQ(run({WindowMessage::OtherKey, WindowMessage::OtherKey}, 1), "pppFp");
}

}  // namespace
}  // namespace vesk
