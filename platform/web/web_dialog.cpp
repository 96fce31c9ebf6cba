// The setup dialog in the browser: the page's form (three resolutions, "Fullscreen", Run, Quit).
// The page answers with one code: 0 for Quit, 1..3 for the resolution of Run (1024x768, 1280x1024,
// 1080p) plus 4 when "Fullscreen" is ticked, -1 when the form cannot be shown.
#include "platform/platform.h"

#include <emscripten.h>

namespace vesk::platform {
namespace {

// Waits, with the wasm stack put aside, until the viewer presses Run or Quit.
EM_JS(int, vesk_wait_choice, (), {
    return Asyncify.handleSleep(function(wakeUp) { Module.veskPage.waitChoice(wakeUp); });
});

}  // namespace

SetupOutcome runSetupDialog(SetupControls* controls) {
    const int code = vesk_wait_choice();
    if (code < 0) return SetupOutcome::NotShown;
    if (code == 0) return SetupOutcome::Quit;
    const int resolution = code & 3;
    controls->res1024x768 = resolution == 1;
    controls->res1280x1024 = resolution == 2;
    controls->res1080p = resolution == 3;
    controls->fullscreen = (code & 4) != 0;
    return SetupOutcome::Run;
}

}  // namespace vesk::platform
