// Clocks, message boxes as the page's line, the end of the run, what the run tells the page, and the
// cooperative thread in the browser.
// A page without cross-origin isolation has no threads: startThread gives its body a fiber of its
// own (emscripten's ASYNCIFY fibers) that the main thread hands the wasm stack to once a presented
// frame; the body's sleepMs hands it back. Each fiber keeps its own C-library-style generator state,
// as a thread keeps its own.
#include "platform/crand.h"
#include "page_bridge.h"
#include "platform/platform.h"
#include "web_internal.h"

#include <emscripten.h>
#include <emscripten/fiber.h>
#include <emscripten/html5.h>
#include <string>
#include <vector>

namespace vesk::platform {

struct Thread {
    emscripten_fiber_t fiber;
    std::vector<char> cStack;
    std::vector<char> asyncifyStack;
    ThreadBody body = nullptr;
    void* argument = nullptr;
    uint32_t generatorState = 1;  // the fiber's own generator: srand(1) until it seeds it
    bool finished = false;
};

namespace {

constexpr size_t kThreadCStackBytes = 256 * 1024;
constexpr size_t kAsyncifyStackBytes = 64 * 1024;

struct MainContext {
    emscripten_fiber_t fiber;
    std::vector<char> asyncifyStack = std::vector<char>(kAsyncifyStackBytes);
    uint32_t generatorState = 1;
};

MainContext* mainContext = nullptr;
Thread* background = nullptr;  // the one thread the show starts (the mixer)
Thread* running = nullptr;     // the fiber on the wasm stack now; null for the main thread

void threadEntry(void* argument) {
    auto* thread = static_cast<Thread*>(argument);
    thread->body(thread->argument);
    thread->finished = true;
    // A fiber's entry must never return: hand the stack back for good.
    running = nullptr;
    crandState() = mainContext->generatorState;
    emscripten_fiber_swap(&thread->fiber, &mainContext->fiber);
}

}  // namespace

namespace web {

void runBackgroundThread() {
    if (!background || background->finished || running) return;
    mainContext->generatorState = crandState();
    crandState() = background->generatorState;
    running = background;
    emscripten_fiber_swap(&mainContext->fiber, &background->fiber);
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

Thread* startThread(ThreadBody body, void* argument, ThreadPriority) {
    if (background) return nullptr;  // one cooperative thread is all the show starts
    if (!mainContext) {
        mainContext = new MainContext;
        emscripten_fiber_init_from_current_context(&mainContext->fiber, mainContext->asyncifyStack.data(),
                                                   mainContext->asyncifyStack.size());
    }
    auto* thread = new Thread;
    thread->cStack.resize(kThreadCStackBytes);
    thread->asyncifyStack.resize(kAsyncifyStackBytes);
    thread->body = body;
    thread->argument = argument;
    emscripten_fiber_init(&thread->fiber, threadEntry, thread, thread->cStack.data(), thread->cStack.size(),
                          thread->asyncifyStack.data(), thread->asyncifyStack.size());
    background = thread;
    return thread;
}

// On the cooperative thread a sleep hands the stack back to the main thread until its next frame;
// on the main thread (waiting for that thread to finish) it lets the thread run.
void sleepMs(uint32_t) {
    if (running) {
        Thread* thread = running;
        thread->generatorState = crandState();
        crandState() = mainContext->generatorState;
        running = nullptr;
        emscripten_fiber_swap(&thread->fiber, &mainContext->fiber);
    } else {
        web::runBackgroundThread();
    }
}

}  // namespace vesk::platform
