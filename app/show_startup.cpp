#include "app/show_startup.h"

#include "app/loading_sequence.h"
#include "app/startup_seeds.h"
#include "music/embedded_module.h"
#include "render/gentle_pass.h"
#include "state/app_state.h"

namespace vesk {

bool startUpShow(const StartupRequest& request, std::string* failure) {
    appState.musicEnabled = request.withSong;
    if (request.withSong) {
        std::string reason;
        if (!loadModule(&appState.module, &reason)) {
            *failure = "the song cannot be loaded: " + reason;
            return false;
        }
    }
    drawStartupSeeds(appState, request.seedSeconds);
    runLoadingSequence();
    // Asked for and not possible, the gentle way does not quietly become the flashing one.
    std::string reason;
    if (appState.gentle && !prepareGentlePass(&reason)) {
        *failure = "the gentle pass cannot be set up: " + reason;
        return false;
    }
    return true;
}

}  // namespace vesk
