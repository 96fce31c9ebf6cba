// The PCM device on SDL audio: a real (disk-writing) device plays the looping buffer and counts
// frames; with no device, opening is refused.
#include "platform/platform.h"
#include "tests/support/scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr int kRate = 44100;

// SDL picks its audio driver when the subsystem starts, so each case starts it afresh.
void useAudioDriver(const char* driver) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", driver, 1);
}

// Where the loop begins in what the disk device wrote: SDL writes the paused device's silence before
// pcmPlayLooping starts it, so the file may open with silent buffers. The loop's frame 0 is (0, 0),
// the same as silence, so its frame 1 is looked for; the frame before it is the loop's start.
size_t loopStartFrame(const std::vector<int16_t>& written) {
    for (size_t f = 1; 2 * f + 1 < written.size(); ++f) {
        if (written[2 * f] == 1 && written[2 * f + 1] == -1) return f - 1;
    }
    return written.size() / 2;
}

TEST(PcmDevice, DiskDevicePlaysTheBufferInALoopAndCountsFrames) {
    test::ScratchDir dir("pcm-device");
    const std::string file = dir.file("device.raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    useAudioDriver("disk");
    platform::PcmDevice* device = platform::pcmOpen(kRate);
    ASSERT_NE(device, nullptr);

    // 1000 frames: left counts up, right counts down.
    constexpr uint64_t kLoopFrames = 1000;
    std::vector<int16_t> loop(2 * kLoopFrames);
    for (int i = 0; i < 1000; ++i) {
        loop[2 * i] = static_cast<int16_t>(i);
        loop[2 * i + 1] = static_cast<int16_t>(-i);
    }
    EXPECT_EQ(platform::pcmFramesPlayed(device), 0u);
    platform::pcmPlayLooping(device, loop.data(), kLoopFrames);
    // Several laps of the buffer. The disk device writes about in real time, slower on a busy
    // machine: the count is waited for, and a device that stops counting fails after a minute.
    const uint32_t startMs = platform::milliseconds();
    uint64_t played = 0;
    while ((played = platform::pcmFramesPlayed(device)) <= 3 * kLoopFrames &&
           platform::milliseconds() - startMs < 60000) {
        platform::sleepMs(10);
    }
    const uint32_t waitedMs = platform::milliseconds() - startMs;
    platform::pcmReset(device);
    uint64_t afterReset = platform::pcmFramesPlayed(device);
    platform::pcmClose(device);
    std::printf("%llu frames played in %u ms\n", static_cast<unsigned long long>(played), waitedMs);

    EXPECT_GT(played, 3 * kLoopFrames) << "after " << waitedMs << " ms";
    EXPECT_EQ(afterReset, 0u);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> written(bytes.size() / 2);
    std::memcpy(written.data(), bytes.data(), written.size() * 2);
    const size_t start = loopStartFrame(written);
    std::printf("the loop begins %zu frames into the file\n", start);
    // Silence until the loop begins: nothing else reached the device first.
    for (size_t v = 0; v < 2 * start; ++v) ASSERT_EQ(written[v], 0) << "frame " << v / 2 << " before the loop";
    ASSERT_GE(written.size() / 2, start + 2500) << "the loop begins at frame " << start;
    // From there the device wrote the buffer over and over, frame for frame.
    for (size_t f = 0; f < 2500; ++f) {
        ASSERT_EQ(written[2 * (start + f)], static_cast<int16_t>(f % 1000)) << "loop frame " << f;
        ASSERT_EQ(written[2 * (start + f) + 1], static_cast<int16_t>(-static_cast<int>(f % 1000))) << "loop frame " << f;
    }
}

TEST(PcmDevice, WithoutADeviceOpeningIsRefused) {
    useAudioDriver("no-such-driver");
    EXPECT_EQ(platform::pcmOpen(kRate), nullptr);
}

}  // namespace
}  // namespace vesk
