// Start-up in its fixed order, then the main loop.
// A start-up step that fails says so in one line on stderr and the run ends with status 1; Quit in
// the dialog is not a failure and ends with 0, silently.
#include "state/app_state.h"
#include "app/frame_log.h"
#include "app/loading_bar.h"
#include "app/main_loop.h"
#include "app/setup_dialog.h"
#include "app/show_startup.h"
#include "app/song.h"
#include "music/audio_output.h"
#include "music/player.h"
#include "music/xm_loader.h"
#include "platform/platform.h"
#include "state/run_checks.h"

#include <cstdio>
#include <string>

namespace vesk {
namespace {

int fail(const char* what) {
    std::fprintf(stderr, "vesk: %s\n", what);
    return 1;
}

// The player's arrangement is over: the show ends here, from the mixing thread, with status 0.
void endShow(Module&) { platform::exitProcess(0); }

// A quit request or Escape taken by the loading bar: nothing plays yet, so the run simply ends.
void quitWhileLoading() { platform::exitProcess(0); }

}  // namespace

// Declared in the platform header, so that a backend's own entry point can call it.
int platform::runPresentation() {
    std::string frameLogError;
    if (!openFrameLog(&frameLogError)) return fail(frameLogError.c_str());
    // The show takes no command line: the checking mode is asked for through the environment.
    appState.checksOn = checkingRequestedByEnvironment();
    platform::SetupControls controls;
    platform::SetupOutcome outcome = platform::runSetupDialog(&controls);
    if (outcome == platform::SetupOutcome::NotShown) return fail("the setup dialog could not be shown");
    applySetupOutcome(outcome, controls, appState);
    if (!appState.runRequested) return 0;
    platform::reportRunPhase(platform::RunPhase::Loading);

    platform::WindowRequest request;
    request.width = appState.screenWidth;
    request.height = appState.screenHeight;
    request.fullscreen = appState.fullscreen;
    request.fsaaSamples = appState.fsaaSamples;
    platform::WindowError windowError = platform::createGLWindow(request, &appState.window);
    if (windowError != platform::WindowError::None) {
        std::fprintf(stderr, "vesk: window: %s\n", platform::describe(windowError));
        return 1;
    }

    setArrangementEndHook(endShow);
    setLoadingQuitHandler(quitWhileLoading);
    const int64_t startupSeconds = platform::calendarSeconds();
    std::string failure;
    if (!startUpShow({startupSeconds, appState.musicEnabled}, &failure)) return fail(failure.c_str());
    traceLoadingDone();

    if (appState.musicEnabled) {
        startPlayback(appState.module);
        traceSeeds(startupSeconds, appState.module->firstRowSeed);
        // Without a sound device the song plays against the silent sink, so the pictures still follow it.
        if (playbackIsSilent()) std::fprintf(stderr, "vesk: no sound device; the show runs silently\n");
    }
    appState.frameClock.start();
    runMainLoop(mainLoopIo());
    if (appState.musicEnabled) {
        // The one teardown: the mixing thread is stopped and the sound device closed before the
        // process ends, so no sound outlives the window and no thread runs into the exit.
        stopPlayback(appState.module);
        traceSoundStopped();
        releaseModule(appState.module);
    }
    return 0;
}

}  // namespace vesk
