// The discs scene's CPU work a frame: 40 layouts (two crand draws each) and 40 circles of 21 points
// with their screen-space texture coordinates. The GL side is timed in the scene lab.
#include "scenes/flat/discs_scene.h"

#include <benchmark/benchmark.h>

namespace vesk {
namespace {

void BM_DiscsFrameGeometry(benchmark::State& state) {
    ShapeSeeds seeds;
    seeds.order1 = 15595;
    seeds.order2 = 8547;
    seeds.order3 = 24243;
    seeds.run1 = 4294;
    float p = 0;
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < kShapeCount; ++i) {
            const DiscsScene::Disc disc = DiscsScene::layoutDisc(i, p, seeds);
            for (int32_t k = 0; k < 21; ++k) {
                const Vec3 point = DiscsScene::circlePoint(disc, k);
                sum += DiscsScene::screenS(point) + DiscsScene::screenT(point);
            }
        }
        benchmark::DoNotOptimize(sum);
        p = p < 1 ? p + 0.01f : 0;
    }
    state.SetItemsProcessed(state.iterations() * kShapeCount);
}
BENCHMARK(BM_DiscsFrameGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
