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

// drawFrameContents, then the buffer swap. Before its swap each frame's capture log line goes to the
// front end (platform::reportFrameLine: the page keeps it, the native backends drop it).
void drawFrame(int order, int row);

}  // namespace vesk
