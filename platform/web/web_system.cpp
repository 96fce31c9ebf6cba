// Clocks, message boxes as the page's line, the end of the run, what the run tells the page, and the
// pollers in the browser.
// A page without cross-origin isolation has no threads. A poller's body is a plain call instead,
// made between frames, whenever the sound output asks for more (web_audio.cpp) and from a timer: it
// never yields, so it can run while the program's main is put aside awaiting a frame or a click
// (ASYNCIFY keeps a single saved stack; a second one resumed from a handler would overwrite it).
// Each poller keeps its own C-library-style generator state, swapped in around its calls, as a
// thread keeps its own.
#include "platform/crand.h"
#include "page_bridge.h"
#include "platform/platform.h"
#include "web_internal.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace vesk::platform {

struct Poller {
    PollBody body = nullptr;
    void* argument = nullptr;
    uint32_t generatorState = 1;  // the poller's own generator: srand(1) until it seeds it
    long timer = 0;
};

namespace {

Poller* active = nullptr;  // the one poller the show starts (the mixer's)
bool polling = false;      // a body's call is on the stack

void pollFromTimer(void*) { web::serveSound(); }

}  // namespace

namespace web {

void runPollers() {
    if (!active || polling) return;
    Poller* poller = active;
    polling = true;
    const uint32_t callerState = crandState();
    crandState() = poller->generatorState;
    poller->body(poller->argument);
    poller->generatorState = crandState();
    crandState() = callerState;
    polling = false;
}

}  // namespace web

void showMessageBox(const char* text, const char* caption, MessageIcon, const GLWindow*) {
    web::showLine((std::string(caption) + ": " + text).c_str());
}

void exitProcess(int status) {
    web::endRun(status);
    emscripten_force_exit(status);
    __builtin_unreachable();
}

bool performanceFrequency(int64_t* ticksPerSecond) {
    *ticksPerSecond = 1000000;  // microseconds of emscripten_get_now
    return true;
}

int64_t performanceCounter() { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }

uint32_t milliseconds() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

// The page may fix the calendar seconds the run's seeds come from (?seed=N).
int64_t calendarSeconds() { return web::pageSeedSeconds(); }

void reportRunPhase(RunPhase phase) { web::showRunPhase(phase == RunPhase::Loading ? "loading" : "show"); }
void reportFrameLine(const char* line) { web::logLine(line); }
void reportOrderStarted(int order) { web::orderStarted(order); }

Poller* startPoller(PollBody body, void* argument, uint32_t intervalMs, ThreadPriority) {
    if (active) return nullptr;  // one poller is all the show starts
    auto* poller = new Poller;
    poller->body = body;
    poller->argument = argument;
    active = poller;
    // The timer keeps the poller going where nothing else calls it (the silent sound, a hidden tab
    // whose frames stop); the sound output's requests are what keep real sound fed.
    poller->timer = emscripten_set_interval(pollFromTimer, intervalMs, nullptr);
    return poller;
}

void stopPoller(Poller* poller) {
    if (!poller) return;
    emscripten_clear_interval(poller->timer);
    if (active == poller) active = nullptr;
    delete poller;
}

void sleepMs(uint32_t) { web::runPollers(); }
int computeThreads() { return 1; }

}  // namespace vesk::platform
