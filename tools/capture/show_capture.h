// The show captured offline: the loading sequence and the show exactly as the presentation runs
// them, with the calendar seconds, the frame clock and the song position driven instead of read.
#pragma once

#include "tools/capture/capture_options.h"

namespace vesk::capture {

// Returns the process's exit status.
int runShowCapture(const CaptureOptions& options);

}  // namespace vesk::capture
