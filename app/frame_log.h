// The show's frame times: with VESK_FRAME_LOG=FILE in the environment, one CSV line a frame with
// the frame's clock, its wall time split into the scenes, the passes and the swap, and the song
// position and slots it drew. Off (and free) when the variable is unset.
#pragma once

#include "app/frame.h"

#include <string>

namespace vesk {

// The log's first line; its columns are read by outside tools and stay as they are.
//   nowMs       the frame clock in milliseconds, as the director saw it
//   frameMs     wall time from the end of the previous frame to the end of this one (the first
//               frame: from its start), so 1000 / frameMs is the frame rate
//   scenesMs    from the frame's start (the window clear) to the end of both scenes
//   passesMs    the post-processing pass and the band pass
//   swapMs      the buffer swap
//   order, row  the song position the frame was drawn for
//   background, foreground   the director's slots
constexpr const char* kFrameLogHeader = "nowMs,frameMs,scenesMs,passesMs,swapMs,order,row,background,foreground";

// Opens the file VESK_FRAME_LOG names and writes the header; does nothing when it is unset or
// empty. False with `error` set to one line when the file cannot be written.
bool openFrameLog(std::string* error);

enum class FramePart { Scenes, Passes };

// The timing points of a frame, called by the frame and the director. Each does nothing while the
// log is closed. While it is open, markFramePart first waits for the GL work issued so far
// (glFinish): a software rasterizer draws at flush time, and without the wait the scenes' drawing
// would be counted in whichever later part happened to flush it.
void beginFrameTiming();
void markFramePart(FramePart part);
void endFrameTiming(int order, int row, const FrameRecord& record);

}  // namespace vesk
