// The lathe scenes' CPU work a frame: the profile (one of LatheScene's four modes, or the hermite
// lathe's nine-point path made and dropped), the revolve to 1,600 points, and the 1,520 quads'
// corners and normals the surface hands to GL; the lathe wire's strip and the solids' newOrder.
#include "scenes/hermite_lathe_scene.h"
#include "scenes/lathe_scene.h"
#include "scenes/lathe_surface.h"
#include "scenes/lathe_wire_scene.h"
#include "scenes/solids_scene.h"

#include <benchmark/benchmark.h>

namespace vesk {
namespace {

// The quads as drawLatheSurface computes them, without the GL calls.
float sumNormals(const LatheGrid& grid) {
    float sum = 0;
    for (int32_t m = 0; m < kLatheRows; ++m)
        for (int32_t o = kLatheFirstQuad; o <= kLatheLastQuad; ++o) sum += latheQuad(grid, m, o).normal.y;
    return sum;
}

void BM_LatheFrame(benchmark::State& state) {
    const int32_t mode = static_cast<int32_t>(state.range(0));
    LatheGrid grid;
    float progress = 0.0f;
    for (auto _ : state) {
        grid.rows[0] = LatheScene::profile(progress, mode);
        revolve(grid);
        benchmark::DoNotOptimize(sumNormals(grid));
        progress = progress > 1.0f ? 0.0f : progress + 0.001f;
    }
    state.SetItemsProcessed(state.iterations() * kLatheQuadCount);
}
BENCHMARK(BM_LatheFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_HermiteLatheFrame(benchmark::State& state) {
    LatheGrid grid;
    float progress = 0.0f;
    for (auto _ : state) {
        grid.rows[0] = HermiteLatheScene::profile(progress);
        revolve(grid);
        benchmark::DoNotOptimize(sumNormals(grid));
        progress = progress > 1.0f ? 0.0f : progress + 0.001f;
    }
    state.SetItemsProcessed(state.iterations() * kLatheQuadCount);
}
BENCHMARK(BM_HermiteLatheFrame)->Unit(benchmark::kMicrosecond);

// Strides 1 and 1 give the longest strip: 552 quads.
void BM_LatheWireStrip(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LatheWireScene::wireVertices(0, 0).data());
}
BENCHMARK(BM_LatheWireStrip)->Unit(benchmark::kMicrosecond);

void BM_SolidsNewOrder(benchmark::State& state) {
    int32_t seed = 0;
    for (auto _ : state) {
        const SolidsScene::Formation formation = SolidsScene::makeFormation(seed++ & 0x7fff);
        benchmark::DoNotOptimize(formation.target);
    }
}
BENCHMARK(BM_SolidsNewOrder)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
