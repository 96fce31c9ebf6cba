// The setup dialog's effect on AppState: what Run and Quit write.
#pragma once

#include "state/app_state.h"

namespace vesk {

// Applies the dialog's outcome. Run reads the resolution buttons in the order 1280x1024, 1024x768,
// 1080p, each chosen one overriding the one before; Quit, a close request or a dialog that could
// not be shown leave runRequested false.
void applySetupOutcome(platform::SetupOutcome outcome, const platform::SetupControls& controls, AppState& state);

}  // namespace vesk
