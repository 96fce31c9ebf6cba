// Message boxes, process exit, clocks, threads and sleep on SDL2 and the C library.
#include "platform/platform.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace vesk::platform {

void showMessageBox(const char* text, const char* caption, MessageIcon icon, const GLWindow* owner) {
    Uint32 flags = icon == MessageIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
    SDL_Window* parent = owner ? static_cast<SDL_Window*>(owner->window) : nullptr;
    // Without a display (the offscreen driver of the tests) no box can open; the text goes to
    // stderr instead, so it is never lost.
    if (SDL_ShowSimpleMessageBox(flags, caption, text, parent) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}

void exitProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

bool performanceFrequency(int64_t* ticksPerSecond) {
    Uint64 hz = SDL_GetPerformanceFrequency();
    if (hz == 0) return false;
    *ticksPerSecond = static_cast<int64_t>(hz);
    return true;
}

// Counted from the process's first reading rather than from boot. The frame clock keeps its start
// reading in a 32-bit float; nanoseconds since boot would leave it steps of milliseconds.
int64_t performanceCounter() {
    static const Uint64 origin = SDL_GetPerformanceCounter();
    return static_cast<int64_t>(SDL_GetPerformanceCounter() - origin);
}

uint32_t milliseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int64_t calendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// A native run has no front end around it to tell.
void reportRunPhase(RunPhase) {}
void reportFrameLine(const char*) {}
void reportOrderStarted(int) {}

struct Poller {
    std::thread thread;
    std::atomic<bool> stopRequested{false};
};

Poller* startPoller(PollBody body, void* argument, uint32_t intervalMs, ThreadPriority priority) {
    auto* poller = new Poller;
    poller->thread = std::thread([poller, body, argument, intervalMs, priority] {
        // SDL asks for real-time scheduling (directly or through rtkit); without the privilege
        // the thread runs at the best priority granted, which is all the mixing thread needs.
        if (priority == ThreadPriority::TimeCritical) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
        while (!poller->stopRequested.load()) {
            body(argument);
            sleepMs(intervalMs);
        }
    });
    return poller;
}

void stopPoller(Poller* poller) {
    if (!poller) return;
    poller->stopRequested.store(true);
    poller->thread.join();
    delete poller;
}

void sleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
// The processors this process may run on (a container or taskset may give it fewer than the
// machine has, and threads beyond them only take turns), at most 8.
int computeThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int processors = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                               ? CPU_COUNT(&allowed)
                               : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, 8);
}

}  // namespace vesk::platform
