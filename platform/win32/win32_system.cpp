// Message boxes, process exit, the performance counter and millisecond clock, pollers and sleep.
#include "win32_internal.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace vesk::platform {

void showMessageBox(const char* text, const char* caption, MessageIcon icon, const GLWindow* owner) {
    HWND ownerWindow = owner ? static_cast<HWND>(owner->window) : nullptr;
    UINT iconFlag = icon == MessageIcon::Error ? MB_ICONERROR : MB_ICONEXCLAMATION;
    MessageBoxA(ownerWindow, text, caption, MB_TOPMOST | iconFlag);
}

void exitProcess(int status) {
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(status));  // -1 becomes the exit code 0xFFFFFFFF
}

bool performanceFrequency(int64_t* ticksPerSecond) {
    LARGE_INTEGER hz;
    if (!QueryPerformanceFrequency(&hz) || hz.QuadPart == 0) return false;
    *ticksPerSecond = hz.QuadPart;
    return true;
}

// Counted from the process's first reading rather than from boot. The frame clock keeps its start
// reading in a 32-bit float; after a day of uptime a 10 MHz count since boot would leave it steps
// of several milliseconds.
int64_t performanceCounter() {
    static const int64_t origin = [] {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart - origin;
}

uint32_t milliseconds() { return timeGetTime(); }

int64_t calendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// A native run has no front end around it to tell.
void reportRunPhase(RunPhase) {}
void reportFrameLine(const char*) {}
void reportOrderStarted(int) {}

struct Poller {
    HANDLE handle = nullptr;
    PollBody body = nullptr;
    void* argument = nullptr;
    DWORD intervalMs = 0;
    volatile LONG stopRequested = 0;
};

namespace {

DWORD WINAPI pollerEntry(LPVOID parameter) {
    auto* poller = static_cast<Poller*>(parameter);
    while (InterlockedCompareExchange(&poller->stopRequested, 0, 0) == 0) {
        poller->body(poller->argument);
        Sleep(poller->intervalMs);
    }
    return 0;
}

}  // namespace

Poller* startPoller(PollBody body, void* argument, uint32_t intervalMs, ThreadPriority priority) {
    auto* poller = new Poller;
    poller->body = body;
    poller->argument = argument;
    poller->intervalMs = intervalMs;
    // Created suspended, so the body's first call already runs at the priority asked for.
    DWORD id = 0;
    poller->handle = CreateThread(nullptr, 0, pollerEntry, poller, CREATE_SUSPENDED, &id);
    if (!poller->handle) {
        delete poller;
        return nullptr;
    }
    if (priority == ThreadPriority::TimeCritical) SetThreadPriority(poller->handle, THREAD_PRIORITY_TIME_CRITICAL);
    ResumeThread(poller->handle);
    return poller;
}

void stopPoller(Poller* poller) {
    if (!poller) return;
    InterlockedExchange(&poller->stopRequested, 1);
    WaitForSingleObject(poller->handle, INFINITE);
    CloseHandle(poller->handle);
    delete poller;
}

void sleepMs(uint32_t ms) { Sleep(ms); }
int computeThreads() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<int>(std::clamp<DWORD>(info.dwNumberOfProcessors, 1, 8));
}

}  // namespace vesk::platform
