// The per-frame log of a show (vesk-capture --log, and the page's window.veskLog): a header, then
// one CSV line a frame.
#pragma once

#include "app/frame.h"

#include <cstdint>
#include <string>

namespace vesk {

// The header line, with its newline.
extern const char kCaptureLogHeader[];

// Frame `frame`'s line, with its newline: the song position it was drawn for, the frame time, the
// director's choices and the post pass in use.
std::string captureLogLine(int64_t frame, int order, int row, const FrameRecord& record, int postPassChoice);

// Hands frame `frame`'s line to the front end (platform::reportFrameLine, without the newline); the
// first frame also reports that the show has begun, and the header.
void reportPresentedFrame(int64_t frame, const std::string& line);

}  // namespace vesk
