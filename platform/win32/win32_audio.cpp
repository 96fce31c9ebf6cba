// The PCM device on waveOut: one caller-owned buffer handed to the wave mapper once, flagged as
// both the first and the last block of a loop played 0xFFFFFFFF times; the play position in bytes
// is the show's clock.
#include "win32_internal.h"
#include "platform/platform.h"

namespace vesk::platform {
namespace {

constexpr int kBytesPerFrame = 4;  // 16-bit stereo
constexpr DWORD kLoopForever = 0xFFFFFFFF;

}  // namespace

struct PcmDevice {
    HWAVEOUT handle = nullptr;
    int framesPerSecond = 44100;
    WAVEHDR header{};
    bool prepared = false;
    bool playing = false;
};

PcmDevice* pcmOpen(int framesPerSecond) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(framesPerSecond);
    format.wBitsPerSample = 16;
    format.nBlockAlign = kBytesPerFrame;
    format.nAvgBytesPerSec = format.nSamplesPerSec * kBytesPerFrame;
    format.cbSize = 0;

    auto* device = new PcmDevice;
    device->framesPerSecond = framesPerSecond;
    // No callback and no notification: the position query is all the caller needs.
    if (waveOutOpen(&device->handle, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        delete device;
        return nullptr;
    }
    return device;
}

void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount) {
    device->playing = true;
    WAVEHDR& header = device->header;
    header = WAVEHDR{};
    // The device only reads the buffer; the header's field is not const.
    header.lpData = const_cast<LPSTR>(reinterpret_cast<const char*>(frames));
    header.dwBufferLength = static_cast<DWORD>(frameCount * kBytesPerFrame);
    header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header.dwLoops = kLoopForever;
    device->prepared = waveOutPrepareHeader(device->handle, &header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
    waveOutWrite(device->handle, &header, sizeof(WAVEHDR));
}

uint64_t pcmFramesPlayed(PcmDevice* device) {
    if (!device->playing) return 0;
    MMTIME position{};
    position.wType = TIME_BYTES;
    waveOutGetPosition(device->handle, &position, sizeof(MMTIME));
    // Bytes played since the write, counting on across loops (a 32-bit count: 6.7 hours).
    return position.u.cb / kBytesPerFrame;
}

void pcmReset(PcmDevice* device) {
    device->playing = false;
    waveOutReset(device->handle);  // playback stops and the device gives the buffer back
    if (device->prepared) waveOutUnprepareHeader(device->handle, &device->header, sizeof(WAVEHDR));
    device->prepared = false;
}

void pcmClose(PcmDevice* device) {
    if (!device) return;
    waveOutClose(device->handle);
    delete device;
}

}  // namespace vesk::platform
