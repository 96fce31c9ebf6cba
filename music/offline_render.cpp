// The render loop: one-segment ring, the pieces handed out as they are mixed, the last one cut where
// the arrangement reported its end, and the show's two generators (the calling thread's for the first
// filling of the ring, the mixing thread's after it) kept apart on one thread.
#include "music/offline_render.h"

#include <algorithm>
#include <vector>

#include "music/player.h"
#include "platform/crand.h"

namespace vesk {

namespace {

// The first row asks the Module's calendar for the seed; the render's calendar answers with the
// seed of the render running on this thread.
thread_local int64_t renderSeed = 0;
int64_t renderSeedSeconds() { return renderSeed; }

// The generator the presentation's mixing thread would draw from, on this thread: swapped in when the
// first filling of the ring is done, swapped out (the calling thread's state put back) on return.
class MixingThreadGenerator {
public:
    MixingThreadGenerator() = default;
    MixingThreadGenerator(const MixingThreadGenerator&) = delete;
    MixingThreadGenerator& operator=(const MixingThreadGenerator&) = delete;
    ~MixingThreadGenerator() {
        if (active_) crandState() = callingThreadState_;
    }

    void begin(const Module& module) {
        callingThreadState_ = crandState();
        active_ = true;
        csrand(mixingThreadSeed(module));
    }
    bool active() const { return active_; }

private:
    uint32_t callingThreadState_ = 0;
    bool active_ = false;
};

// The arrangement-end hook, cleared for the render and set again on return.
class HookPause {
public:
    HookPause() : saved_(arrangementEndHook()) { setArrangementEndHook(nullptr); }
    ~HookPause() { setArrangementEndHook(saved_); }
    HookPause(const HookPause&) = delete;
    HookPause& operator=(const HookPause&) = delete;

private:
    ArrangementEndHook saved_;
};

}  // namespace

uint64_t renderModule(Module& module, const RenderOptions& options, const RenderSink& sink,
                      const std::function<void(double seconds, int order, int row)>& progress) {
    const HookPause hookPause;
    module.arrangement = options.mode;
    renderSeed = options.seed;
    module.calendarSeconds = renderSeedSeconds;
    resetPlayback(module);
    const bool show = options.mode == ArrangementMode::Show;

    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};
    // Clamped before the conversion: a negative, huge or NaN limit has no 64-bit frame count.
    const auto maxFrames = static_cast<uint64_t>(std::max(0.0, std::min(options.maxSeconds * OUTPUT_RATE, 1e18)));
    uint64_t frames = 0;
    uint64_t nextProgress = OUTPUT_RATE;
    int64_t segmentsMixed = 0;
    MixingThreadGenerator mixingThread;
    for (;;) {
        if (show && segmentsMixed == RING_SEGMENTS) mixingThread.begin(module);
        mixSegment(module, ring);
        ++segmentsMixed;
        const bool ended = module.endFrameInSegment >= 0;
        const auto pieceFrames = static_cast<size_t>(ended ? module.endFrameInSegment : SEGMENT_FRAMES);
        // An end on the segment's first frame leaves nothing of it: the previous piece was the last.
        if (pieceFrames > 0) {
            frames += pieceFrames;
            if (!sink(pcm.data(), pieceFrames, position)) break;
        }
        if (ended || frames >= maxFrames) break;
        if (frames >= nextProgress && progress) {
            progress(static_cast<double>(frames) / OUTPUT_RATE, module.order, module.row);
            nextProgress += OUTPUT_RATE;
        }
    }
    // The presentation's startPlayback always mixes the whole first ring on its calling thread, so a
    // render that stops sooner still makes the draws of the rest of it (into the scratch segment).
    if (show) {
        while (segmentsMixed < RING_SEGMENTS) {
            mixSegment(module, ring);
            ++segmentsMixed;
        }
    }
    return frames;
}

}  // namespace vesk
