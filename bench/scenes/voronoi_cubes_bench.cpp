// VoronoiCubesScene's per-frame picture: 65,536 pixels against 40 points, every frame. The goal is
// under 2 ms.
#include "scenes/flat/voronoi_cells.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vesk {
namespace {

void BM_CellPictureUpdate(benchmark::State& state) {
    std::vector<uint8_t> pixels(kCellPictureSize * kCellPictureSize * 4);
    CellPoints points;
    float progress = 0.0f;
    for (auto _ : state) {
        moveCellPoints(points, progress);
        updateCellPicture(points, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        progress = progress < 1.0f ? progress + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_CellPictureUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
