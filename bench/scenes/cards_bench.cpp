// The cards scene's CPU work a frame: 40 layouts, two crand draws each. The GL side is timed in the
// scene lab.
#include "scenes/flat/cards_scene.h"

#include <benchmark/benchmark.h>

namespace vesk {
namespace {

void BM_CardsFrameLayout(benchmark::State& state) {
    ShapeSeeds seeds;
    seeds.order1 = 7727;
    seeds.order2 = 4135;
    seeds.order3 = 8802;
    seeds.run1 = 16716;
    float p = 0;
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < kShapeCount; ++i) {
            const CardsScene::Card card = CardsScene::layoutCard(i, p, seeds);
            sum += card.x + card.y + card.texA;
        }
        benchmark::DoNotOptimize(sum);
        p = p < 1 ? p + 0.01f : 0;
    }
    state.SetItemsProcessed(state.iterations() * kShapeCount);
}
BENCHMARK(BM_CardsFrameLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
