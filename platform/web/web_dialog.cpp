// The setup dialog in the browser: the page's form (three resolutions, "Fullscreen", "Gentle", Run, Quit),
// answered through the page bridge with one code (page_bridge.h).
#include "page_bridge.h"
#include "platform/platform.h"

namespace vesk::platform {

SetupOutcome runSetupDialog(SetupControls* controls) {
    const int code = web::waitForChoice();
    if (code < 0) return SetupOutcome::NotShown;
    if (code == 0) return SetupOutcome::Quit;
    const int resolution = code & 3;
    controls->res1024x768 = resolution == 1;
    controls->res1280x1024 = resolution == 2;
    controls->res1080p = resolution == 3;
    controls->fullscreen = (code & 4) != 0;
    controls->gentle = (code & 8) != 0;
    return SetupOutcome::Run;
}

}  // namespace vesk::platform
