// The checking mode's GL checks: glGetError after every scene, every pass and every loading step.
// Off by default; on, the first error ends the run with "GL error 0x0502 after scene hex-field,
// frame 812" and status 3 (state/run_checks.h).
#pragma once

#include "state/run_checks.h"

namespace vesk {

void failOnGlError(const char* kind, const char* name);

// After the work of one place: the scene "hex-field", the pass "band", the frame "set-up".
inline void checkGlAfter(const char* kind, const char* name) {
    if (checksOn()) failOnGlError(kind, name);
}

// The loading sequence's check points, one between every two steps: checks the GL errors the
// previous step left (its work and its bars) and names the next one for the checks that run in it
// (a scene's preparation checks its values as it computes them). endLoadingSteps checks the last.
void beginLoadingStep(const char* name);
void endLoadingSteps();

// Marks the start of a frame, so that failures name it (the first frame is frame 0).
inline void noteFrameBegins() { ++appState.framesBegun; }

}  // namespace vesk
