// The PCM device on waveOut: one caller-owned buffer handed to the wave mapper once, flagged as
// both the first and the last block of a loop played 0xFFFFFFFF times; the play position in bytes
// is the show's clock. With no device, a silent sink whose count follows the performance counter.
#include "win32_internal.h"
#include "platform/platform.h"

namespace vesk::platform {
namespace {

constexpr int kBytesPerFrame = 4;  // 16-bit stereo
constexpr DWORD kLoopForever = 0xFFFFFFFF;

int64_t counterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

struct PcmDevice {
    HWAVEOUT handle = nullptr;  // null for the silent sink
    int framesPerSecond = 44100;
    WAVEHDR header{};
    bool prepared = false;
    bool playing = false;
    int64_t silentStart = 0;    // silent sink: counter reading when playback began
};

PcmDevice* pcmOpen(int framesPerSecond, bool allowSilentSink) {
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
        device->handle = nullptr;
        if (!allowSilentSink) {
            delete device;
            return nullptr;
        }
    }
    return device;
}

bool pcmIsSilent(const PcmDevice* device) { return device->handle == nullptr; }

void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount) {
    device->playing = true;
    if (!device->handle) {
        device->silentStart = counterNow();
        return;
    }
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
    if (!device->handle) {
        int64_t ticksPerSecond = 0;
        if (!performanceFrequency(&ticksPerSecond)) return 0;
        auto ticks = static_cast<uint64_t>(counterNow() - device->silentStart);
        auto hz = static_cast<uint64_t>(ticksPerSecond);
        auto rate = static_cast<uint64_t>(device->framesPerSecond);
        // Whole seconds and the remainder apart, so ticks x rate cannot overflow.
        return ticks / hz * rate + ticks % hz * rate / hz;
    }
    MMTIME position{};
    position.wType = TIME_BYTES;
    waveOutGetPosition(device->handle, &position, sizeof(MMTIME));
    // Bytes played since the write, counting on across loops (a 32-bit count: 6.7 hours).
    return position.u.cb / kBytesPerFrame;
}

void pcmReset(PcmDevice* device) {
    device->playing = false;
    if (!device->handle) return;
    waveOutReset(device->handle);  // playback stops and the device gives the buffer back
    if (device->prepared) waveOutUnprepareHeader(device->handle, &device->header, sizeof(WAVEHDR));
    device->prepared = false;
}

void pcmClose(PcmDevice* device) {
    if (!device) return;
    if (device->handle) waveOutClose(device->handle);
    delete device;
}

}  // namespace vesk::platform
