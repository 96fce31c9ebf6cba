// The per-frame log of a captured show (vesk-capture --log, and the web page's window.veskLog):
// a header, then one CSV line a frame.
#pragma once

#include "app/frame.h"

#include <cstdint>
#include <string>

namespace vesk::capture {

// The header line, with its newline.
extern const char kCaptureLogHeader[];

// Frame `frame`'s line, with its newline: the song position it was drawn for, the frame time, the
// director's choices and the post pass in use.
std::string captureLogLine(int64_t frame, int order, int row, const FrameRecord& record, int postPassChoice);

}  // namespace vesk::capture
