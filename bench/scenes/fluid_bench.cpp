// FluidScene's simulation: one frame's step on the 100 x 100 grid (sources, two projections of 20
// Gauss-Seidel sweeps, three advections), and one projection alone. The goal is under 2 ms a frame.
#include "scenes/flat/fluid_solver.h"

#include <benchmark/benchmark.h>

namespace vesk {
namespace {

// Smoke and motion on the grid first, as in the show after a few seconds.
FluidState warmedUp() {
    FluidState s;
    resetFluidState(s, kFluidGridSize);
    for (int frame = 0; frame < 30; ++frame) stepFluid(s, 10.0f / 60.0f, 1234, 5678, 9012);
    return s;
}

void BM_FluidFrameStep(benchmark::State& state) {
    FluidState s = warmedUp();
    for (auto _ : state) {
        stepFluid(s, 10.0f / 60.0f, 1234, 5678, 9012);
        benchmark::DoNotOptimize(s.density.data());
    }
}
BENCHMARK(BM_FluidFrameStep)->Unit(benchmark::kMicrosecond);

void BM_FluidProjection(benchmark::State& state) {
    FluidState s = warmedUp();
    for (auto _ : state) {
        project(s.gridSize, s.u.data(), s.v.data(), s.uPrev.data(), s.vPrev.data());
        benchmark::DoNotOptimize(s.u.data());
    }
}
BENCHMARK(BM_FluidProjection)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
