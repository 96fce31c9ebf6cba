// What Run and Quit write into AppState.
#include "app/setup_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vesk {
namespace {

using platform::SetupControls;
using platform::SetupOutcome;

// Checks how the dialog's outcome and controls end up in AppState, using hand-made SetupControls
// values. Each case gives a new AppState to applySetupOutcome and reads the fields back, so
// nothing carries over between cases. gentleChosen is tested on its own with the variable's text
// as an argument, then through applySetupOutcome, where the text comes from the process
// environment that setVariable prepares and must clear again.
TEST(SetupDialog, RunWritesTheChosenResolutionAndMode) {
    struct Case {
        SetupControls controls;
        int width, height;
        bool fullscreen;
    };
    const Case cases[] = {
        {{true, false, false, false}, 1024, 768, false},   // Run untouched
        {{false, true, false, false}, 1280, 1024, false},
        {{false, false, true, false}, 1920, 1080, false},
        {{true, false, false, true}, 1024, 768, true},
        // Read in the order 1280x1024, 1024x768, 1080p: a later chosen button overrides.
        {{true, true, false, false}, 1024, 768, false},
        {{false, true, true, false}, 1920, 1080, false},
    };
    for (const Case& c : cases) {
        AppState state;
        // Starts false so that the true expected below can only have been written by the Run
        // outcome.
        state.musicEnabled = false;
        applySetupOutcome(SetupOutcome::Run, c.controls, state);
        EXPECT_TRUE(state.runRequested);
        EXPECT_TRUE(state.musicEnabled);
        EXPECT_EQ(state.screenWidth, c.width);
        EXPECT_EQ(state.screenHeight, c.height);
        EXPECT_EQ(state.fullscreen, c.fullscreen);
        EXPECT_EQ(state.fsaaSamples, 0);
    }
}

TEST(SetupDialog, QuitCloseAndNotShownLeaveRunUnrequested) {
    for (SetupOutcome outcome : {SetupOutcome::Quit, SetupOutcome::NotShown}) {
        AppState state;
        // These controls ask for 1280x1024 and full screen, so an outcome that applied them would
        // show as a width of 1280 or a set flag.
        SetupControls anything{false, true, false, true};
        applySetupOutcome(outcome, anything, state);
        EXPECT_FALSE(state.runRequested);
        EXPECT_EQ(state.screenWidth, 0);
        EXPECT_FALSE(state.fullscreen);
    }
}

// Either source is enough alone. The variable counts only as the whole string "1": "11" begins
// with it and is still refused.
TEST(SetupDialog, GentleIsTheBoxOrVeskGentleEqualToOne) {
    struct Case {
        bool box;
        const char* variable;  // VESK_GENTLE, null when unset
        bool gentle;
    };
    const Case cases[] = {
        {false, nullptr, false}, {true, nullptr, true}, {false, "1", true},  {true, "1", true},
        {false, "0", false},     {false, "", false},    {false, "yes", false}, {false, "11", false},
    };
    for (const Case& c : cases) {
        SetupControls controls{true, false, false, false, c.box};
        EXPECT_EQ(gentleChosen(controls, c.variable), c.gentle)
            << "box " << c.box << ", VESK_GENTLE " << (c.variable ? c.variable : "(unset)");
    }
}

// Sets or (with null) removes a variable of this process's environment, as its C run time keeps it.
void setVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");  // an empty value removes it
#else
    // Null needs unsetenv, because setenv with an empty string would leave the variable present
    // but empty.
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

TEST(SetupDialog, RunCarriesTheGentleChoiceAndTheEnvironmentIntoAppState) {
    for (const bool box : {false, true}) {
        // The cast gives both list elements the type const char*; a bare nullptr beside "1" would
        // leave the loop's list without a common type.
        for (const char* variable : {static_cast<const char*>(nullptr), "1"}) {
            setVariable("VESK_GENTLE", variable);
            AppState state;
            applySetupOutcome(SetupOutcome::Run, SetupControls{true, false, false, false, box}, state);
            EXPECT_EQ(state.gentle, box || variable != nullptr) << "box " << box;
        }
    }
    // The environment outlives this test, so the variable is removed before later tests can read
    // it.
    setVariable("VESK_GENTLE", nullptr);
    AppState quit;
    applySetupOutcome(SetupOutcome::Quit, SetupControls{true, false, false, false, true}, quit);
    EXPECT_FALSE(quit.gentle) << "only Run applies the choices";
}

TEST(SetupDialog, NoButtonChosenKeepsTheEarlierSize) {
    // A radio group with nothing counting as chosen (e.g. the focus bit set) changes no size.
    AppState state;
    // Run is still requested here, so a requested run can carry a size of 0 by 0.
    applySetupOutcome(SetupOutcome::Run, SetupControls{}, state);
    EXPECT_TRUE(state.runRequested);
    EXPECT_EQ(state.screenWidth, 0);
    EXPECT_EQ(state.screenHeight, 0);
}

}  // namespace
}  // namespace vesk
