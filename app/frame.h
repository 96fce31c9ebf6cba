// One frame of the show, from the song position to the swapped buffer.
#pragma once

#include "app/director_plan.h"

#include <cstdint>

namespace vesk {

// The main loop's set-up of every frame: clear colour and depth of the window's framebuffer, the
// 45-degree perspective at aspect 4/3 (whatever the window's shape), identity modelview current.
void setUpFrame();

// The frame time: frameClock.update(), then its milliseconds truncated toward zero.
int32_t advanceFrameTime();

// Everything before the swap: set-up, frame time, the director. Returns the director's decisions
// and the frame time.
struct FrameRecord {
    int32_t nowMs = 0;
    DirectorFrame director;
};
FrameRecord drawFrameContents(int order, int row);

// drawFrameContents, then the buffer swap. An observer, when set, sees every frame's position and
// record before its swap (the web page keeps its per-frame log through it).
void drawFrame(int order, int row);

using FrameObserver = void (*)(int order, int row, const FrameRecord& record);
void observeFrames(FrameObserver observer);

}  // namespace vesk
