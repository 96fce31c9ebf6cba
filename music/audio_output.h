// The music's face to the sound device: a two-second looping buffer of RING_SEGMENTS segments, filled
// ahead of the play position by a mixing poller, and the song position of the segment being heard.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/mixer.h"
#include "music/module.h"

namespace vesk {

constexpr uint32_t POLL_INTERVAL_MS = 5;

// The device and poller services the output needs, as plain function pointers: the presentation's set
// wraps the platform layer (platformAudioServices), tests bring a device whose play position they move.
struct AudioServices {
    // Opens 16-bit stereo at OUTPUT_RATE; with `allowSilentSink`, a device that plays nothing but
    // counts frames by the clock when no real one can be had. Null on failure.
    void* (*open)(bool allowSilentSink);
    bool (*isSilent)(void* device);
    void (*playLooping)(void* device, const int16_t* frames, size_t frameCount);
    uint64_t (*framesPlayed)(void* device);  // since playLooping, counting on across loops
    void (*reset)(void* device);
    void (*close)(void* device);
    // Calls `poll(argument)` over and over, about every POLL_INTERVAL_MS, at the highest priority
    // granted, until stopPoller (platform::startPoller); returns the poller. Null: nothing is
    // started and the caller drives pollDevice itself (tests).
    void* (*startPoller)(void (*poll)(void*), void* argument);
    // Returns once the poll's last call is over.
    void (*stopPoller)(void* poller);
    // Told each order entry as the mixer starts it, in sequence; may be null.
    void (*orderStarted)(int32_t order) = nullptr;
};

// The segment holding frame `framesPlayed` of a device that loops over RING_FRAMES frames.
constexpr int32_t segmentAtFrame(uint64_t framesPlayed) {
    return static_cast<int32_t>((framesPlayed % RING_FRAMES) / SEGMENT_FRAMES);
}

// The position being heard with the number of segments heard before it since playback began: one
// reading taken whole, so the count and the position always belong together.
struct HeardPosition {
    int64_t segment = 0;
    int32_t order = 0;
    int32_t row = 0;
};

// One playback: the looping buffer, the position ring and the mixing poller.
class AudioOutput {
public:
    explicit AudioOutput(const AudioServices& services) : services_(services) {}
    ~AudioOutput() { stop(module_); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Resets `module` for playback, opens the device (the silent sink when there is none), mixes the
    // whole ring on this thread (the first row seeds this thread's generator), starts the device and
    // the mixing poller, which seeds its own generator with mixingThreadSeed in its first call.
    // False, with nothing playing, for a null Module, an uninstalled module source or a device that
    // cannot be opened.
    bool start(Module* module);
    // Stops the poller and the device and releases the buffers; false for a null Module.
    bool stop(Module* module);

    // The order and row recorded for the segment being heard; 0 without a Module or a position ring.
    int order(const Module* module) const;
    int row(const Module* module) const;
    // The same record as order and row, with its segment count; all 0 without a Module or a ring.
    HeardPosition heard(const Module* module) const;

    // One poll of the mixer: mixes every segment from the write index up to the one under the
    // play position (never that one), moving the report index along.
    void pollDevice();

    bool playing() const { return device_ != nullptr; }
    bool silent() const;
    int32_t writeIndex() const { return writeIndex_.load(std::memory_order_acquire); }
    int32_t reportIndex() const { return reportIndex_.load(std::memory_order_acquire); }
    // The looping buffer (RING_FRAMES stereo frames), for tests; empty when stopped.
    const std::vector<int16_t>& pcm() const { return pcm_; }

private:
    static void pollBody(void* self);
    void mixOneSegment();

    AudioServices services_;
    Module* module_ = nullptr;  // the Module being mixed
    void* device_ = nullptr;
    std::vector<int16_t> pcm_;
    std::array<SegmentPosition, RING_SEGMENTS> scratchPositions_{};  // mixSegment's own records
    // What the main thread reads: order << 8 | row per segment, and which segment is heard.
    std::vector<std::atomic<uint16_t>> positions_;
    int32_t lastMixedOrder_ = -1;  // the order of the segment mixed last (the poller's)
    std::atomic<int32_t> writeIndex_{0};
    std::atomic<int32_t> reportIndex_{0};
    // Segments heard since start << 16 | the record at the report index, stored with it.
    std::atomic<uint64_t> heard_{0};
    void* poller_ = nullptr;
    bool pollerSeeded_ = false;  // the poller's generator has its seed (the poller's own)
};

// [presentation]
// The process's one playback on the platform's device, behind the shell's calls.

const AudioServices& platformAudioServices();

// Starts the song (see AudioOutput::start).
bool startPlayback(Module* module);
bool stopPlayback(Module* module);
int getOrder(const Module* module);
int getRow(const Module* module);
HeardPosition getHeardPosition(const Module* module);
// Whether playback runs against the silent sink because no sound device could be opened.
bool playbackIsSilent();

}  // namespace vesk
