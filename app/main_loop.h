// The main loop: one pending window message or one frame per pass.
#pragma once

#include "platform/platform.h"

namespace vesk {

enum class LoopStep {
    Leave,         // quit request or Escape
    Discard,       // another key: never translated or dispatched
    Dispatch,      // anything else: translated and dispatched
    DrawFrame,     // nothing waiting
};

LoopStep decideLoopStep(platform::WindowMessage message);

// What a pass of the loop reaches outside itself; the presentation's own is mainLoopIo().
struct MainLoopIo {
    void (*readSongPosition)(int* order, int* row);
    platform::WindowMessage (*takeMessage)();
    void (*dispatchMessage)();
    void (*drawFrame)(int order, int row);
};

const MainLoopIo& mainLoopIo();

// Runs passes until a quit request or Escape.
void runMainLoop(const MainLoopIo& io);

}  // namespace vesk
