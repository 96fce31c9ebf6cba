// The lattice sweep scene's CPU work a frame: all 27,000 records, two shell distances each, their
// brightness advanced and the lit ones listed. The goal is under 1 ms a frame.
#include "scenes/lattice_sweep_scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vesk {
namespace {

using namespace LatticeSweepScene;

void BM_LatticeSweepFrame(benchmark::State& state) {
    std::vector<LatticeRecord> records(kLatticeRecords);
    fillLattice(records.data());
    std::vector<int32_t> lit(kLatticeRecords);
    float progress = 0.0f;
    int64_t litTotal = 0;
    for (auto _ : state) {
        litTotal += sweepLattice(records.data(), kLatticeRecords, shellsAt(progress), 1.0f / 60.0f, lit.data());
        benchmark::DoNotOptimize(lit.data());
        progress += 0.0005f;  // 2,000 frames per sweep, about 33 s at 60 frames a second
        if (progress > 1.0f) progress = 0.0f;
    }
    state.SetItemsProcessed(state.iterations() * kLatticeRecords);
    state.counters["lit"] = benchmark::Counter(static_cast<double>(litTotal), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LatticeSweepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
