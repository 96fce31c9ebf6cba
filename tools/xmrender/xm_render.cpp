// The render loop. In show mode it reproduces the presentation's random draws: the first RING_SEGMENTS
// segments are mixed on the starting thread after the first row seeded its generator, the rest on the
// mixing thread, whose generator starts from the C-library initial state.
#include "tools/xmrender/xm_render.h"

#include <atomic>

#include "music/mixer.h"
#include "music/module_source.h"
#include "music/player.h"
#include "music/xm_loader.h"
#include "platform/crand.h"

namespace vesk {

namespace {

std::atomic<bool> arrangementOver{false};
std::atomic<int64_t> renderSeed{0};

void stopRendering(Module&) { arrangementOver.store(true); }
int64_t seedSeconds() { return renderSeed.load(); }

constexpr uint32_t FRESH_THREAD_STATE = 1;  // a thread's generator before any seeding

}  // namespace

Module* loadModuleBytes(const std::vector<uint8_t>& bytes, std::string& reason) {
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    Module* module = createModule("XM", &reason);
    setResourceBytes(nullptr, 0);
    return module;
}

uint64_t renderModule(Module& module, const RenderOptions& options,
                      const std::function<bool(const int16_t* frames, size_t frameCount)>& sink,
                      const std::function<void(double seconds, int order, int row)>& progress) {
    module.arrangement = options.mode;
    renderSeed.store(options.seed);
    module.calendarSeconds = seedSeconds;
    arrangementOver.store(false);
    setArrangementEndHook(stopRendering);
    resetPlayback(module);

    std::vector<int16_t> pcm(size_t{SEGMENT_FRAMES} * 2);
    SegmentPosition position{};
    MixRing ring{pcm.data(), &position, 1, 0};
    const auto maxFrames = static_cast<uint64_t>(options.maxSeconds * OUTPUT_RATE);
    uint64_t frames = 0;
    uint64_t nextProgress = OUTPUT_RATE;
    for (int segment = 0; !arrangementOver.load() && frames < maxFrames; ++segment) {
        if (segment == RING_SEGMENTS && options.mode == ArrangementMode::Show) csrand(FRESH_THREAD_STATE);
        mixSegment(module, ring);
        frames += SEGMENT_FRAMES;
        if (!sink(pcm.data(), SEGMENT_FRAMES)) break;
        if (frames >= nextProgress) {
            progress(static_cast<double>(frames) / OUTPUT_RATE, module.order, module.row);
            nextProgress += OUTPUT_RATE;
        }
    }
    setArrangementEndHook(nullptr);
    return frames;
}

}  // namespace vesk
