// FlashAnalyser::addFrame on frames of the capture's usual sizes: a picture that is half steady and
// half a noise that changes every frame, so that every cell's tracker and the window have work.
#include "flash/flash_analyser.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void BM_AddFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    vesk::flash::FlashAnalyser analyser(vesk::flash::FlashAnalyserSetup{width, height, 60});
    std::mt19937 random(1);
    std::vector<std::vector<uint8_t>> frames(8, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 90));
    for (std::vector<uint8_t>& frame : frames)
        for (size_t i = frame.size() / 2; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(random());
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyser.addFrame(frames[next].data()));
        next = (next + 1) % frames.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddFrame)->Args({256, 192})->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
