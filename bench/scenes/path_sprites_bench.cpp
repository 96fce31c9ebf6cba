// The path sprites scene's CPU work a frame: 113 rings placed on the flight path, 904 sprites.
#include "scenes/path_sprites_scene.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace vesk {
namespace {

using namespace PathSpritesScene;

void BM_PathSpritesPlacement(benchmark::State& state) {
    const Path path = buildFlightPath();
    std::vector<RingSprite> sprites;
    int row = 0;
    for (auto _ : state) {
        placeRingSprites(path, frameLook(0.5f), row, sprites);
        benchmark::DoNotOptimize(sprites.data());
        row = (row + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites.size()));
}
BENCHMARK(BM_PathSpritesPlacement)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
