// The setup dialog's Run and Quit handling.
#include "app/setup_dialog.h"

#include <cstdlib>
#include <cstring>

namespace vesk {

void applySetupOutcome(platform::SetupOutcome outcome, const platform::SetupControls& controls, AppState& state) {
    // Quit and NotShown both leave here, with the size, music and gentle fields untouched.
    if (outcome != platform::SetupOutcome::Run) {
        state.runRequested = false;
        return;
    }
    // With no button chosen, the size already in the state stays.
    if (controls.res1280x1024) state.screenWidth = 1280, state.screenHeight = 1024;
    if (controls.res1024x768) state.screenWidth = 1024, state.screenHeight = 768;
    if (controls.res1080p) state.screenWidth = 1920, state.screenHeight = 1080;
    state.musicEnabled = true;
    state.fullscreen = controls.fullscreen;
    state.gentle = gentleChosen(controls, std::getenv("VESK_GENTLE"));
    state.runRequested = true;
}

bool gentleChosen(const platform::SetupControls& controls, const char* gentleVariable) {
    // The null test must come first, since strcmp cannot take null. The match is exact: "1"
    // counts, "01" or "true" does not.
    return controls.gentle || (gentleVariable && std::strcmp(gentleVariable, "1") == 0);
}

}  // namespace vesk
