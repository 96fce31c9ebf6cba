/*
 * Passes the program's calls on to Module.veskPage through small EM_JS bodies, each wrapped in a
 * plain C++ function. The two waits suspend the wasm stack through Asyncify until the page calls
 * wakeUp; the others are ordinary synchronous calls. The only state kept here is the flag that
 * makes ending a run a one-time step.
 */
#include "page_bridge.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace vesk::platform::web {
namespace {

// The two that yield are named in the page's ASYNCIFY_IMPORTS (platform/web/CMakeLists.txt).
EM_JS(int, vesk_wait_choice, (), {
    return Asyncify.handleSleep(function(wakeUp) { Module.veskPage.waitChoice(wakeUp); });
});
EM_JS(void, vesk_wait_frame, (), {
    return Asyncify.handleSleep(function(wakeUp) { Module.veskPage.nextFrame(wakeUp); });
});
EM_JS(void, vesk_page_canvas_ready, (int width, int height), { Module.veskPage.canvasReady(width, height); });
// UTF8ToString copies the text into a JavaScript string, so the page never holds a pointer into
// wasm memory.
EM_JS(void, vesk_page_state, (const char* name), { Module.veskPage.state(UTF8ToString(name)); });
EM_JS(void, vesk_page_log, (const char* line), { Module.veskPage.log(UTF8ToString(line)); });
EM_JS(void, vesk_page_order, (int order), { Module.veskPage.order(order); });
EM_JS(void, vesk_page_line, (const char* text), { Module.veskPage.line(UTF8ToString(text)); });
EM_JS(void, vesk_page_ended, (int status), { Module.veskPage.ended(status); });
EM_JS(double, vesk_page_seed, (), { return Module.veskPage.seed(); });
EM_JS(void, vesk_page_frame_cost, (double ms), { Module.veskPage.frameCost(ms); });

bool ended = false;

}  // namespace

int waitForChoice() { return vesk_wait_choice(); }
void waitForNextFrame() { vesk_wait_frame(); }
void canvasReady(int width, int height) { vesk_page_canvas_ready(width, height); }
void showRunPhase(const char* name) { vesk_page_state(name); }
void logLine(const char* line) { vesk_page_log(line); }
void orderStarted(int order) { vesk_page_order(order); }
void showLine(const char* text) { vesk_page_line(text); }

void endRun(int status) {
    // The first status wins: after endRun(0), endRun(1) does nothing.
    if (ended) return;
    // Set before the page is called, so a nested endRun returns early.
    ended = true;
    emscripten_html5_remove_all_event_listeners();
    vesk_page_ended(status);
}

// The cast drops any fraction: 12.9 becomes 12.
int64_t pageSeedSeconds() { return static_cast<int64_t>(vesk_page_seed()); }
void frameCost(double ms) { vesk_page_frame_cost(ms); }

}  // namespace vesk::platform::web
