// The looping device buffer and its mixing poller. The poller seeds its generator in its first call,
// then only reads the play position and mixes into memory allocated at start; the main thread only
// reads the report index and the position records. Natively the poller is a thread of its own, so
// both cross the threads as atomics; nothing else is shared.
#include "music/audio_output.h"

#include "music/module_source.h"
#include "music/player.h"
#include "music/silent_sink.h"
#include "platform/crand.h"
#include "platform/platform.h"
#include "state/run_checks.h"

namespace vesk {

namespace {

uint16_t packPosition(const SegmentPosition& position) {
    return static_cast<uint16_t>(position.order << 8 | position.row);
}

}  // namespace

bool AudioOutput::start(Module* module) {
    if (!module) return false;
    stop(module);
    if (!moduleSourceInstalled()) return false;

    resetPlayback(*module);
    module_ = module;
    positions_ = std::vector<std::atomic<uint16_t>>(RING_SEGMENTS);
    writeIndex_.store(0);
    reportIndex_.store(0);
    lastMixedOrder_ = -1;

    device_ = services_.open(true);
    if (!device_) return false;  // the ring stays: the position reads 0, 0 from here on

    pcm_.assign(size_t{RING_FRAMES} * 2, 0);
    // The whole ring, on this thread: the song's first row (with its seeding) is processed here.
    do {
        mixOneSegment();
    } while (writeIndex_.load() != 0);
    heard_.store(positions_[0].load(std::memory_order_relaxed), std::memory_order_release);
    services_.playLooping(device_, pcm_.data(), RING_FRAMES);

    pollerSeeded_ = false;
    if (services_.startPoller) poller_ = services_.startPoller(pollBody, this);
    return true;
}

bool AudioOutput::stop(Module* module) {
    if (!module) return false;
    if (poller_) services_.stopPoller(poller_);
    poller_ = nullptr;
    if (device_) services_.reset(device_);
    pcm_.clear();
    pcm_.shrink_to_fit();
    module_ = nullptr;
    positions_ = std::vector<std::atomic<uint16_t>>();
    if (device_) services_.close(device_);
    device_ = nullptr;
    writeIndex_.store(0);
    reportIndex_.store(0);
    heard_.store(0);
    return true;
}

int AudioOutput::order(const Module* module) const {
    if (!module || positions_.empty()) return 0;
    return positions_[static_cast<size_t>(reportIndex_.load(std::memory_order_acquire))].load(std::memory_order_relaxed) >> 8;
}

HeardPosition AudioOutput::heard(const Module* module) const {
    if (!module || positions_.empty()) return {};
    const uint64_t packed = heard_.load(std::memory_order_acquire);
    return HeardPosition{static_cast<int64_t>(packed >> 16), static_cast<int32_t>(packed >> 8 & 0xFF),
                         static_cast<int32_t>(packed & 0xFF)};
}

int AudioOutput::row(const Module* module) const {
    if (!module || positions_.empty()) return 0;
    return positions_[static_cast<size_t>(reportIndex_.load(std::memory_order_acquire))].load(std::memory_order_relaxed) & 0xFF;
}

bool AudioOutput::silent() const { return device_ && services_.isSilent(device_); }

void AudioOutput::mixOneSegment() {
    MixRing ring{pcm_.data(), scratchPositions_.data(), RING_SEGMENTS, writeIndex_.load(std::memory_order_relaxed)};
    const int32_t segment = ring.writeIndex;
    mixSegment(*module_, ring);
    const SegmentPosition mixed = scratchPositions_[static_cast<size_t>(segment)];
    checkMixerOutput(module_->mixFrames.data(), module_->mixFrames.size(), mixed.order, mixed.row);
    if (mixed.order != lastMixedOrder_ && services_.orderStarted) services_.orderStarted(mixed.order);
    lastMixedOrder_ = mixed.order;
    positions_[static_cast<size_t>(segment)].store(packPosition(scratchPositions_[static_cast<size_t>(segment)]),
                                                   std::memory_order_relaxed);
    writeIndex_.store(ring.writeIndex, std::memory_order_release);
}

void AudioOutput::pollDevice() {
    const int32_t playingSegment = segmentAtFrame(services_.framesPlayed(device_));
    while (writeIndex_.load(std::memory_order_relaxed) != playingSegment) {
        mixOneSegment();
        // Released after the record it names was stored, so a reader never sees a stale record.
        const int32_t report = (reportIndex_.load(std::memory_order_relaxed) + 1) % RING_SEGMENTS;
        reportIndex_.store(report, std::memory_order_release);
        heard_.store(((heard_.load(std::memory_order_relaxed) >> 16) + 1) << 16 |
                         positions_[static_cast<size_t>(report)].load(std::memory_order_relaxed),
                     std::memory_order_release);
    }
}

void AudioOutput::pollBody(void* self) {
    auto& output = *static_cast<AudioOutput*>(self);
    if (!output.pollerSeeded_) {
        // The poller's own generator, seeded before its first draw from the run's calendar seed (the
        // Module was last written by the thread that started the poller); the starting thread's
        // generator is not touched.
        csrand(mixingThreadSeed(*output.module_));
        output.pollerSeeded_ = true;
    }
    output.pollDevice();
}

// [presentation]

namespace {

// The platform's device, or the silent sink in its place when the platform has none.
struct PlatformDevice {
    platform::PcmDevice* pcm = nullptr;  // null: the silent sink plays
    SilentSink silent;
};

PlatformDevice* asDevice(void* device) { return static_cast<PlatformDevice*>(device); }

void* openPlatformDevice(bool allowSilentSink) {
    platform::PcmDevice* pcm = platform::pcmOpen(OUTPUT_RATE);
    if (!pcm && !allowSilentSink) return nullptr;
    auto* device = new PlatformDevice;
    device->pcm = pcm;
    return device;
}
bool platformIsSilent(void* device) { return asDevice(device)->pcm == nullptr; }
void platformPlayLooping(void* device, const int16_t* frames, size_t frameCount) {
    if (PlatformDevice* d = asDevice(device); d->pcm)
        platform::pcmPlayLooping(d->pcm, frames, frameCount);
    else
        startSilentSink(&d->silent);
}
uint64_t platformFramesPlayed(void* device) {
    PlatformDevice* d = asDevice(device);
    return d->pcm ? platform::pcmFramesPlayed(d->pcm) : silentSinkFramesPlayed(d->silent, OUTPUT_RATE);
}
void platformReset(void* device) {
    if (PlatformDevice* d = asDevice(device); d->pcm)
        platform::pcmReset(d->pcm);
    else
        stopSilentSink(&d->silent);
}
void platformClose(void* device) {
    PlatformDevice* d = asDevice(device);
    if (d->pcm) platform::pcmClose(d->pcm);
    delete d;
}
void* platformStartPoller(void (*poll)(void*), void* argument) {
    return platform::startPoller(poll, argument, POLL_INTERVAL_MS, platform::ThreadPriority::TimeCritical);
}
void platformStopPoller(void* poller) { platform::stopPoller(static_cast<platform::Poller*>(poller)); }

// Created once and never destroyed: the mixing poller may run until the process ends.
AudioOutput& presentationOutput() {
    static AudioOutput* output = new AudioOutput(platformAudioServices());
    return *output;
}

}  // namespace

const AudioServices& platformAudioServices() {
    static const AudioServices services{openPlatformDevice, platformIsSilent, platformPlayLooping,
                                        platformFramesPlayed, platformReset, platformClose,
                                        platformStartPoller, platformStopPoller, platform::reportOrderStarted};
    return services;
}

bool startPlayback(Module* module) { return presentationOutput().start(module); }
bool stopPlayback(Module* module) { return presentationOutput().stop(module); }
int getOrder(const Module* module) { return presentationOutput().order(module); }
int getRow(const Module* module) { return presentationOutput().row(module); }
HeardPosition getHeardPosition(const Module* module) { return presentationOutput().heard(module); }
bool playbackIsSilent() { return presentationOutput().silent(); }

}  // namespace vesk
