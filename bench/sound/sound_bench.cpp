// Rendering the whole show (the embedded song in the presentation's arrangement) and one lap of the
// output ring's catching up, in audio seconds per second of work.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/audio_output.h"
#include "music/music.h"
#include "tools/xmrender/module_bytes.h"

namespace {

std::vector<uint8_t> songBytes() {
    std::ifstream in(SONG_XM, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_RenderWholeShow(benchmark::State& state) {
    const std::vector<uint8_t> bytes = songBytes();
    uint64_t frames = 0;
    for (auto _ : state) {
        std::string reason;
        vesk::Module* module = vesk::loadModuleBytes(bytes, reason);
        vesk::RenderOptions options;
        options.mode = vesk::ArrangementMode::Show;
        options.seed = 4242;
        frames = vesk::renderModule(
            *module, options, [](const int16_t*, size_t, vesk::SegmentPosition) { return true; },
            [](double, int, int) {});
        vesk::destroyModule(module);
    }
    state.counters["audio_s"] = static_cast<double>(frames) / vesk::OUTPUT_RATE;
    state.counters["audio_s_per_s"] =
        benchmark::Counter(static_cast<double>(frames) / vesk::OUTPUT_RATE, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderWholeShow)->Unit(benchmark::kMillisecond);

// [one lap of the ring]
uint64_t lapFrames = 0;
void* openDevice(bool) { return &lapFrames; }
bool notSilent(void*) { return false; }
void play(void*, const int16_t*, size_t) {}
uint64_t played(void*) { return lapFrames; }
void nothing(void*) {}
constexpr vesk::AudioServices polled{openDevice, notSilent, play, played, nothing, nothing, nullptr, nullptr};

void BM_RingLap(benchmark::State& state) {
    const std::vector<uint8_t> bytes = songBytes();
    std::string reason;
    vesk::Module* module = vesk::loadModuleBytes(bytes, reason);
    vesk::installResourceFileSource();
    vesk::AudioOutput output(polled);
    lapFrames = 0;
    output.start(module);
    for (auto _ : state) {
        // The device jumps 99 segments on: all but the one it plays are mixed anew.
        lapFrames += vesk::RING_FRAMES - vesk::SEGMENT_FRAMES;
        output.pollDevice();
    }
    output.stop(module);
    vesk::destroyModule(module);
    state.counters["segments_per_s"] = benchmark::Counter(99, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RingLap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
