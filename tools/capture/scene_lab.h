// The scene lab: one scene at fixed seeds and progress, frame by frame, into PNG files.
#pragma once

#include "tools/capture/capture_options.h"

namespace vesk::capture {

// Returns the process's exit status: 0, 1 when something could not be done, 2 for an unknown or
// unbuilt scene.
int runSceneLab(const CaptureOptions& options);

}  // namespace vesk::capture
