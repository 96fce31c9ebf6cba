// Mixing speed: segments of a module with 32 busy channels, reported as output frames per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "busy_module.h"
#include "music/music.h"

namespace vesk {
namespace {

// Builds the synthetic busy module through the resource loader and times two layers of the audio
// path on it. One benchmark mixes whole segments into a ring; the other calls mixVoices directly
// on voices started by hand from the module's samples. Each loads its own module, skips with an
// error on null, and destroys it after its timed loop. The encoded bytes are static, so they are
// made once and the pointer given to setResourceBytes stays valid.
Module* loadBusy() {
    static const std::vector<uint8_t> bytes = xmw::writeXm(bench::busySong());
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    std::string reason;
    Module* module = createModule("XM", &reason);
    if (!module) return nullptr;
    module->arrangement = ArrangementMode::Plain;
    resetPlayback(*module);
    return module;
}

void BM_MixSegmentBusy32(benchmark::State& state) {
    Module* module = loadBusy();
    if (!module) {
        state.SkipWithError("busy module refused");
        return;
    }
    std::vector<int16_t> pcm(size_t{RING_FRAMES} * 2);
    std::vector<SegmentPosition> positions(RING_SEGMENTS);
    MixRing ring{pcm.data(), positions.data(), RING_SEGMENTS, 0};
    for (auto _ : state) {
        mixSegment(*module, ring);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * SEGMENT_FRAMES,
                                                   benchmark::Counter::kIsRate);
    // Frames over OUTPUT_RATE are seconds of audio, and kIsRate divides by the measured time: 200
    // means 200 s of sound mixed per second.
    state.counters["realtime x"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SEGMENT_FRAMES / OUTPUT_RATE, benchmark::Counter::kIsRate);
    destroyModule(module);
}
BENCHMARK(BM_MixSegmentBusy32);

// The mixer alone: 64 voices on looping samples, no player work.
void BM_MixVoices64(benchmark::State& state) {
    Module* module = loadBusy();
    if (!module) {
        state.SkipWithError("busy module refused");
        return;
    }
    Voice voices[VOICE_COUNT];
    clearVoices(voices, VOICE_COUNT);
    // v % 4 stays within the four instruments busySong adds, and panning wraps at 256, so voice 7
    // gets 259 % 256 = 3.
    for (int v = 0; v < VOICE_COUNT; ++v) {
        startVoice(voices, v, module->instruments[static_cast<size_t>(v % 4)].samples[0]);
        setVoiceFrequency(voices[v], 8000 + v * 700);
        setVoicePanning(voices[v], (v * 37) % 256);
        setVoiceVolume(voices[v], 40 + v);
    }
    std::vector<float> mix(size_t{SEGMENT_FRAMES} * 2);
    for (auto _ : state) {
        // The clearing is inside the timed loop, so its cost counts in the result.
        std::fill(mix.begin(), mix.end(), 0.0f);
        mixVoices(voices, VOICE_COUNT, mix.data(), SEGMENT_FRAMES);
        benchmark::DoNotOptimize(mix.data());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * SEGMENT_FRAMES,
                                                   benchmark::Counter::kIsRate);
    destroyModule(module);
}
BENCHMARK(BM_MixVoices64);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
