// The setup dialog's effect on AppState: what Run and Quit write.
#pragma once

#include "state/app_state.h"

namespace vesk {

// Applies the dialog's outcome. Run reads the resolution buttons in the order 1280x1024, 1024x768,
// 1080p, each chosen one overriding the one before, and turns the gentle way on as gentleChosen
// says, with the environment's VESK_GENTLE; Quit, a close request or a dialog that could not be
// shown leave runRequested false.
void applySetupOutcome(platform::SetupOutcome outcome, const platform::SetupControls& controls, AppState& state);

// The gentle way is on when the dialog's "Gentle" was chosen or `gentleVariable` (the value of
// VESK_GENTLE, null when unset) is "1": the Windows dialog has no box for it, and anyone who needs
// it every time can set it once.
bool gentleChosen(const platform::SetupControls& controls, const char* gentleVariable);

}  // namespace vesk
