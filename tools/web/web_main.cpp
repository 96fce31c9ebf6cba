// The page's program. Without arguments it is the presentation itself (the page's form, the loading
// bar, the show with its sound, the end); every presented frame adds a line to the page's log.
// With --capture F --frames K it renders the show as vesk-capture does instead: start-up and loading
// as the presentation runs them, the song mixed ahead through the show's arrangement, frame f drawn
// at exactly (f + 1) / F s with the song position heard at that time, and no sound.
// Arguments (from the page's query): [--seed N] [--size WxH] [--capture F --frames K].
#include "app/frame.h"
#include "app/loading_sequence.h"
#include "app/startup_seeds.h"
#include "music/embedded_module.h"
#include "platform/platform.h"
#include "state/app_state.h"
#include "tools/capture/capture_log.h"
#include "tools/capture/capture_timing.h"
#include "tools/capture/driven_clock.h"
#include "tools/capture/song_track.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace vesk::web {
namespace {

constexpr double kWholeShowSeconds = 3600;  // the arrangement always ends long before

struct PageOptions {
    int64_t seed = 1;
    int width = 1024, height = 768;
    int captureFps = 0;  // 0: the real-time presentation
    int64_t captureFrames = 0;
};

EM_JS(void, vesk_page_state, (const char* state), { Module.veskPage.state(UTF8ToString(state)); });
EM_JS(void, vesk_page_log, (const char* line), { Module.veskPage.log(UTF8ToString(line)); });
EM_JS(void, vesk_run_ended, (int status), { Module.veskPage.ended(status); });

// A log line without its newline, as the page keeps them.
void pageLog(const std::string& line) { vesk_page_log(line.substr(0, line.find('\n')).c_str()); }

int64_t shownFrames = 0;

void logShownFrame(int order, int row, const FrameRecord& record) {
    if (shownFrames == 0) {
        vesk_page_state("show");
        pageLog(capture::kCaptureLogHeader);
    }
    pageLog(capture::captureLogLine(shownFrames++, order, row, record, appState.postPassChoice));
}

bool parseOptions(int argc, char** argv, PageOptions* options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(name, "--seed") == 0) {
            options->seed = std::strtoll(value, nullptr, 10);
        } else if (std::strcmp(name, "--size") == 0) {
            if (std::sscanf(value, "%dx%d", &options->width, &options->height) != 2) return false;
        } else if (std::strcmp(name, "--capture") == 0) {
            options->captureFps = std::atoi(value);
        } else if (std::strcmp(name, "--frames") == 0) {
            options->captureFrames = std::strtoll(value, nullptr, 10);
        } else {
            return false;
        }
    }
    return options->width > 0 && options->height > 0 && options->width <= 4096 && options->height <= 4096 &&
           options->captureFps >= 0 && options->captureFrames >= 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vesk: %s\n", message.c_str());
    return 1;
}

int runCapture(const PageOptions& options) {
    vesk_page_state("loading");
    platform::WindowRequest request;
    request.width = options.width;
    request.height = options.height;
    const platform::WindowError windowError = platform::createGLWindow(request, &appState.window);
    if (windowError != platform::WindowError::None) return fail(std::string("window: ") + platform::describe(windowError));
    appState.screenWidth = options.width;
    appState.screenHeight = options.height;
    appState.musicEnabled = true;
    std::string reason;
    if (!loadModule(&appState.module, &reason)) return fail("the song cannot be loaded: " + reason);
    drawStartupSeeds(appState, options.seed);
    runLoadingSequence();
    const capture::SongTrack track = capture::mixShowSong(*appState.module, options.seed, kWholeShowSeconds);
    capture::startDrivenClock(&appState.frameClock, options.captureFps);

    const int64_t frameCount =
        std::min<int64_t>(options.captureFrames, capture::captureFrameCount(track.frames(), options.captureFps, {}));
    vesk_page_state("show");
    pageLog(capture::kCaptureLogHeader);
    for (int64_t f = 0; f < frameCount; ++f) {
        const SegmentPosition position = capture::positionAtSample(track, capture::sampleAtFrame(f, options.captureFps));
        capture::driveClockToFrame(f);
        const FrameRecord record = drawFrameContents(position.order, position.row);
        pageLog(capture::captureLogLine(f, position.order, position.row, record, appState.postPassChoice));
        platform::swapBuffers(appState.window);
    }
    return 0;
}

}  // namespace
}  // namespace vesk::web

int main(int argc, char** argv) {
    using namespace vesk;
    web::PageOptions options;
    if (!web::parseOptions(argc, argv, &options)) {
        web::fail("the page's query cannot be read");
        web::vesk_run_ended(1);
        return 1;
    }
    int status = 0;
    if (options.captureFps > 0) {
        status = web::runCapture(options);
    } else {
        observeFrames(web::logShownFrame);
        status = platform::runPresentation();
    }
    emscripten_html5_remove_all_event_listeners();
    web::vesk_run_ended(status);
    return status;
}
