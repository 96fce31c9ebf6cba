// Message boxes, process exit, the performance counter and millisecond clock, threads and sleep.
#include "win32_internal.h"
#include "platform/platform.h"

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

struct Thread {
    HANDLE handle = nullptr;
    ThreadBody body = nullptr;
    void* argument = nullptr;
};

namespace {

DWORD WINAPI threadEntry(LPVOID parameter) {
    auto* thread = static_cast<Thread*>(parameter);
    thread->body(thread->argument);
    return 0;
}

}  // namespace

Thread* startThread(ThreadBody body, void* argument, ThreadPriority priority) {
    // The record outlives the thread: nothing joins it, the process ends it.
    auto* thread = new Thread{nullptr, body, argument};
    DWORD id = 0;
    thread->handle = CreateThread(nullptr, 0, threadEntry, thread, 0, &id);
    if (!thread->handle) {
        delete thread;
        return nullptr;
    }
    if (priority == ThreadPriority::TimeCritical) SetThreadPriority(thread->handle, THREAD_PRIORITY_TIME_CRITICAL);
    return thread;
}

void sleepMs(uint32_t ms) { Sleep(ms); }

}  // namespace vesk::platform
