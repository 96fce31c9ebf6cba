// Threads with their priority, the clocks and the wave-out device on Windows.
#include "platform/win32/win32_internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace vesk::platform {
namespace {

struct PollProbe {
    std::atomic<int> priority{-100};
    std::atomic<int> calls{0};
    void* argumentSeen = nullptr;
    HANDLE polledTwice = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

void probeBody(void* argument) {
    auto* probe = static_cast<PollProbe*>(argument);
    if (probe->calls == 0) {
        probe->argumentSeen = argument;
        probe->priority = GetThreadPriority(GetCurrentThread());
    }
    if (++probe->calls == 2) SetEvent(probe->polledTwice);
}

TEST(Win32System, PollersCallTheirBodyAtTheAskedPriorityUntilStopped) {
    struct Case {
        ThreadPriority asked;
        int granted;
    };
    for (const Case& c : {Case{ThreadPriority::Normal, THREAD_PRIORITY_NORMAL},
                          Case{ThreadPriority::TimeCritical, THREAD_PRIORITY_TIME_CRITICAL}}) {
        PollProbe probe;
        Poller* poller = startPoller(probeBody, &probe, 1, c.asked);
        ASSERT_NE(poller, nullptr);
        ASSERT_EQ(WaitForSingleObject(probe.polledTwice, 60000), WAIT_OBJECT_0);
        stopPoller(poller);
        const int callsAtStop = probe.calls.load();
        Sleep(20);
        EXPECT_EQ(probe.calls.load(), callsAtStop) << "a call after stopPoller returned";
        EXPECT_EQ(probe.argumentSeen, &probe);
        // The first call already runs at the priority asked for.
        EXPECT_EQ(probe.priority.load(), c.granted);
        CloseHandle(probe.polledTwice);
    }
}

TEST(Win32System, ClocksAdvanceWithSleep) {
    int64_t ticksPerSecond = 0;
    ASSERT_TRUE(performanceFrequency(&ticksPerSecond));
    ASSERT_GT(ticksPerSecond, 1000);
    int64_t counterBefore = performanceCounter();
    uint32_t msBefore = milliseconds();
    sleepMs(60);
    double counterMs = static_cast<double>(performanceCounter() - counterBefore) * 1000.0 / ticksPerSecond;
    EXPECT_GE(counterMs, 45.0);
    EXPECT_GE(milliseconds() - msBefore, 45u);
    // Counted from the process's first reading, so a float start reading keeps fine steps.
    EXPECT_LT(performanceCounter(), ticksPerSecond * 3600);
}

// A short tone played in a loop: the played-frame count runs on across the loop's end and
// stops counting once the device is reset.
TEST(Win32System, PcmDevicePlaysALoopAndCountsFrames) {
    PcmDevice* device = pcmOpen(44100);
    if (!device) {
        ASSERT_EQ(GetEnvironmentVariableA("VESK_EXPECT_SOUND_DEVICE", nullptr, 0), 0u)
            << "no wave-out device although one was set up";
        GTEST_SKIP() << "no wave-out device here";
    }

    constexpr size_t kLoopFrames = 4410;  // 0.1 s
    std::vector<int16_t> tone(kLoopFrames * 2);
    for (size_t i = 0; i < kLoopFrames; ++i) {
        auto sample = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 441.0 * i / 44100.0));
        tone[2 * i] = tone[2 * i + 1] = sample;
    }
    EXPECT_EQ(pcmFramesPlayed(device), 0u);
    pcmPlayLooping(device, tone.data(), kLoopFrames);
    // Four laps take 0.4 s on an idle machine; a busy one is given a minute.
    uint64_t previous = 0;
    bool monotonic = true;
    const uint32_t startMs = milliseconds();
    while (previous <= 4 * kLoopFrames && milliseconds() - startMs < 60000) {
        sleepMs(10);
        uint64_t now = pcmFramesPlayed(device);
        monotonic = monotonic && now >= previous;
        previous = now;
    }
    std::printf("%llu frames played in %u ms\n", static_cast<unsigned long long>(previous), milliseconds() - startMs);
    EXPECT_TRUE(monotonic);
    EXPECT_GT(previous, 4 * kLoopFrames) << "the count stopped at the loop's end";
    pcmReset(device);
    EXPECT_EQ(pcmFramesPlayed(device), 0u);
    pcmClose(device);
}

void exitWithSeven(void*) { exitProcess(7); }

TEST(Win32System, ExitProcessEndsTheProcessFromAnyThread) {
    EXPECT_EXIT(exitProcess(-1), ::testing::ExitedWithCode(-1), "");
    EXPECT_EXIT(
        {
            startPoller(exitWithSeven, nullptr, 1, ThreadPriority::TimeCritical);
            Sleep(INFINITE);
        },
        ::testing::ExitedWithCode(7), "");
}

// What a message box showed, read from another thread before it is dismissed.
struct BoxSeen {
    bool found = false;
    std::string text;
    HICON icon = nullptr;
};

BoxSeen showAndReadBox(const char* text, const char* caption, MessageIcon icon) {
    BoxSeen seen;
    std::thread reader([&] {
        // The box shows at once on an idle machine; a busy one is given a minute.
        for (const DWORD startMs = GetTickCount(); !seen.found && GetTickCount() - startMs < 60000;) {
            HWND box = FindWindowA(MAKEINTRESOURCEA(32770), caption);
            DWORD owner = 0;
            if (box) GetWindowThreadProcessId(box, &owner);
            if (box && owner == GetCurrentProcessId() && IsWindowVisible(box)) {
                seen.found = true;
                char shown[128] = {};
                GetDlgItemTextA(box, 0xFFFF, shown, sizeof shown);  // the box's text control
                seen.text = shown;
                seen.icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 0x440, STM_GETICON, 0, 0));
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(10);
        }
    });
    showMessageBox(text, caption, icon);
    reader.join();
    return seen;
}

// The boxes are asked to be topmost too; Wine does not give its boxes that style, so it is not
// read back here.
TEST(Win32System, MessageBoxesShowTheirTextCaptionAndIcon) {
    struct Case {
        const char* text;
        const char* caption;
        MessageIcon icon;
        LPCSTR systemIcon;
    };
    const Case cases[] = {
        {"Failed to enable VSYNC.", "VSYNC!", MessageIcon::Error, IDI_HAND},
        {"GL_FRAMEBUFFER_UNSUPPORTED_EXT!", "ERROR", MessageIcon::Exclamation, IDI_EXCLAMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        BoxSeen seen = showAndReadBox(c.text, c.caption, c.icon);
        ASSERT_TRUE(seen.found);
        EXPECT_EQ(seen.text, c.text);
        EXPECT_EQ(seen.icon, LoadIconA(nullptr, c.systemIcon));
    }
}

}  // namespace
}  // namespace vesk::platform
