// The PCM device on SDL audio: a real (disk-writing) device plays the looping buffer and counts
// frames; with no device, opening is refused.
#include "platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

TEST(PcmDevice, DiskDevicePlaysTheBufferInALoopAndCountsFrames) {
    std::string file = testing::TempDir() + "pcm_device_test.raw";
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    useAudioDriver("disk");
    platform::PcmDevice* device = platform::pcmOpen(kRate);
    ASSERT_NE(device, nullptr);

    // 1000 frames: left counts up, right counts down.
    std::vector<int16_t> loop(2000);
    for (int i = 0; i < 1000; ++i) {
        loop[2 * i] = static_cast<int16_t>(i);
        loop[2 * i + 1] = static_cast<int16_t>(-i);
    }
    EXPECT_EQ(platform::pcmFramesPlayed(device), 0u);
    platform::pcmPlayLooping(device, loop.data(), 1000);
    platform::sleepMs(300);
    uint64_t played = platform::pcmFramesPlayed(device);
    platform::pcmReset(device);
    uint64_t afterReset = platform::pcmFramesPlayed(device);
    platform::pcmClose(device);

    EXPECT_GT(played, 3000u);  // several laps of the 1000-frame buffer
    EXPECT_EQ(afterReset, 0u);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u * 2500);
    auto* written = reinterpret_cast<const int16_t*>(bytes.data());
    // The device wrote the buffer over and over, frame for frame.
    for (size_t f = 0; f < 2500; ++f) {
        ASSERT_EQ(written[2 * f], static_cast<int16_t>(f % 1000)) << "frame " << f;
        ASSERT_EQ(written[2 * f + 1], static_cast<int16_t>(-static_cast<int>(f % 1000))) << "frame " << f;
    }
    std::remove(file.c_str());
}

TEST(PcmDevice, WithoutADeviceOpeningIsRefused) {
    useAudioDriver("no-such-driver");
    EXPECT_EQ(platform::pcmOpen(kRate), nullptr);
}

}  // namespace
}  // namespace vesk
