// The field lines scene's CPU work a frame: the five sources moved and the field at all 6,561 sites.
#include "scenes/field_lines_scene.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vesk {
namespace {

void BM_FieldLinesCarpet(benchmark::State& state) {
    FieldLinesScene::Sources sources{};
    auto carpet = std::make_unique<FieldLinesScene::Carpet>();
    float progress = 0.0f;
    for (auto _ : state) {
        FieldLinesScene::moveSources(progress, sources);
        FieldLinesScene::computeCarpet(sources, *carpet);
        benchmark::DoNotOptimize(carpet->data());
        progress += 0.001f;
        if (progress > 1.0f) progress = 0.0f;
    }
    state.SetItemsProcessed(state.iterations() * FieldLinesScene::kSiteCount);
}
BENCHMARK(BM_FieldLinesCarpet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
