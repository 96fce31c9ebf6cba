// The driven show presented in a window instead of written to files: the page's capture mode. Its
// frames and log lines are vesk-capture's for the same seed, size and frame rate.
#include "app/driven_show.h"
#include "app/capture_log.h"
#include "app/show_startup.h"
#include "platform/platform.h"
#include "state/app_state.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vesk {

int platform::runDrivenShow(const platform::DrivenRunRequest& request) {
    platform::reportRunPhase(platform::RunPhase::Loading);
    platform::WindowRequest window;
    window.width = request.width;
    window.height = request.height;
    const platform::WindowError windowError = platform::createGLWindow(window, &appState.window);
    if (windowError != platform::WindowError::None) {
        std::fprintf(stderr, "vesk: window: %s\n", platform::describe(windowError));
        return 1;
    }
    appState.screenWidth = request.width;
    appState.screenHeight = request.height;
    appState.gentle = request.gentle;

    const int64_t seedSeconds = platform::calendarSeconds();
    std::string failure;
    if (!startUpShow({seedSeconds, true}, &failure)) {
        std::fprintf(stderr, "vesk: %s\n", failure.c_str());
        return 1;
    }
    DrivenShowRequest driven;
    driven.seedSeconds = seedSeconds;
    driven.fps = request.fps;
    const DrivenShow show = startDrivenShow(driven);
    const int64_t frameCount = std::min(request.frames, show.frameCount);
    for (int64_t f = 0; f < frameCount; ++f) {
        const DrivenFrame drawn = drawDrivenFrame(show, f);
        reportPresentedFrame(f, drivenFrameLogLine(f, drawn));
        platform::swapBuffers(appState.window);
    }
    return 0;
}

}  // namespace vesk
