// Threads with their priority, the clocks and the wave-out device on Windows.
#include "platform/win32/win32_internal.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace vesk::platform {
namespace {

struct ThreadProbe {
    std::atomic<int> priority{-100};
    void* argumentSeen = nullptr;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

void probeBody(void* argument) {
    auto* probe = static_cast<ThreadProbe*>(argument);
    Sleep(50);  // the priority is set right after the thread starts
    probe->argumentSeen = argument;
    probe->priority = GetThreadPriority(GetCurrentThread());
    SetEvent(probe->done);
}

TEST(Win32System, ThreadsRunTheirBodyAtTheAskedPriority) {
    struct Case {
        ThreadPriority asked;
        int granted;
    };
    for (const Case& c : {Case{ThreadPriority::Normal, THREAD_PRIORITY_NORMAL},
                          Case{ThreadPriority::TimeCritical, THREAD_PRIORITY_TIME_CRITICAL}}) {
        ThreadProbe probe;
        ASSERT_NE(startThread(probeBody, &probe, c.asked), nullptr);
        ASSERT_EQ(WaitForSingleObject(probe.done, 5000), WAIT_OBJECT_0);
        EXPECT_EQ(probe.argumentSeen, &probe);
        EXPECT_EQ(probe.priority.load(), c.granted);
        CloseHandle(probe.done);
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
    PcmDevice* device = pcmOpen(44100, true);
    ASSERT_NE(device, nullptr);
    if (GetEnvironmentVariableA("VESK_EXPECT_SOUND_DEVICE", nullptr, 0) > 0) {
        EXPECT_FALSE(pcmIsSilent(device)) << "no wave-out device although one was set up";
    }

    constexpr size_t kLoopFrames = 4410;  // 0.1 s
    std::vector<int16_t> tone(kLoopFrames * 2);
    for (size_t i = 0; i < kLoopFrames; ++i) {
        auto sample = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 441.0 * i / 44100.0));
        tone[2 * i] = tone[2 * i + 1] = sample;
    }
    EXPECT_EQ(pcmFramesPlayed(device), 0u);
    pcmPlayLooping(device, tone.data(), kLoopFrames);
    uint64_t previous = 0;
    bool monotonic = true;
    for (int i = 0; i < 500 && previous <= 4 * kLoopFrames; ++i) {
        sleepMs(10);
        uint64_t now = pcmFramesPlayed(device);
        monotonic = monotonic && now >= previous;
        previous = now;
    }
    EXPECT_TRUE(monotonic);
    EXPECT_GT(previous, 4 * kLoopFrames) << "the count stopped at the loop's end";
    pcmReset(device);
    EXPECT_EQ(pcmFramesPlayed(device), 0u);
    pcmClose(device);
}

}  // namespace
}  // namespace vesk::platform
