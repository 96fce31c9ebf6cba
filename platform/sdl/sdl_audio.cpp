// The PCM device on SDL audio: one caller-owned buffer played in a loop, frames counted as played.
#include "platform/platform.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

namespace vesk::platform {

// Loops a caller-owned stereo buffer through an SDL audio device. SDL's audio thread calls
// fillFromLoop, which copies frames out and advances the played count; the pcm functions swap the
// buffer in and out under SDL's device lock, which keeps the callback from running meanwhile. The
// buffer must stay alive from pcmPlayLooping until pcmReset or pcmClose returns.
struct PcmDevice {
    SDL_AudioDeviceID id = 0;
    int framesPerSecond = 44100;
    const int16_t* frames = nullptr;        // interleaved left/right; the caller's
    size_t frameCount = 0;
    size_t readFrame = 0;                   // next frame the callback copies (audio thread only)
    std::atomic<uint64_t> framesPlayed{0};
    bool playing = false;
};

namespace {

constexpr int kBytesPerFrame = 4;  // 16-bit stereo

void fillFromLoop(void* userdata, Uint8* stream, int byteCount) {
    auto* device = static_cast<PcmDevice*>(userdata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t framesWanted = static_cast<size_t>(byteCount) / kBytesPerFrame;
    // SDL still expects a full stream when no buffer is set, so silence is written and not
    // counted; a zero frameCount would also divide by zero below.
    if (!device->frames || device->frameCount == 0) {
        std::memset(stream, 0, static_cast<size_t>(byteCount));
        return;
    }
    size_t done = 0;
    while (done < framesWanted) {
        // Each pass stops at the buffer's end or the request's, whichever comes first. With 1000
        // frames, readFrame 900 and 1024 wanted, it copies 100, wraps to 0, then copies 924 and
        // leaves readFrame at 924.
        size_t run = device->frameCount - device->readFrame;
        if (run > framesWanted - done) run = framesWanted - done;
        std::memcpy(out + done * 2, device->frames + device->readFrame * 2, run * kBytesPerFrame);
        done += run;
        device->readFrame = (device->readFrame + run) % device->frameCount;
    }
    // Counted when handed to SDL: SDL's own queue adds a few milliseconds of latency on top.
    device->framesPlayed.fetch_add(framesWanted, std::memory_order_release);
}

}  // namespace

PcmDevice* pcmOpen(int framesPerSecond) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto* device = new PcmDevice;
    device->framesPerSecond = framesPerSecond;
    SDL_AudioSpec want{};
    want.freq = framesPerSecond;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fillFromLoop;
    want.userdata = device;
    SDL_AudioSpec granted{};
    // SDL opens the device paused, so nothing plays until pcmPlayLooping unpauses it.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &granted, 0);  // no format changes allowed
    if (device->id == 0) {
        delete device;
        return nullptr;
    }
    return device;
}

void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount) {
    SDL_LockAudioDevice(device->id);
    device->frames = frames;
    device->frameCount = frameCount;
    device->readFrame = 0;
    device->framesPlayed.store(0);
    device->playing = true;
    SDL_UnlockAudioDevice(device->id);
    SDL_PauseAudioDevice(device->id, 0);
}

uint64_t pcmFramesPlayed(PcmDevice* device) {
    if (!device->playing) return 0;
    return device->framesPlayed.load(std::memory_order_acquire);
}

void pcmReset(PcmDevice* device) {
    SDL_PauseAudioDevice(device->id, 1);
    // The lock waits out a callback in progress, so once it is released none still reads the
    // caller's buffer.
    SDL_LockAudioDevice(device->id);
    device->frames = nullptr;
    device->frameCount = 0;
    device->playing = false;
    SDL_UnlockAudioDevice(device->id);
}

void pcmClose(PcmDevice* device) {
    if (!device) return;
    SDL_CloseAudioDevice(device->id);
    delete device;
}

}  // namespace vesk::platform
