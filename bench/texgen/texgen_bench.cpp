// The texture loading step without GL: base textures, the layer set and texture sets, and the
// four embedded programs; plus its heaviest parts on their own. Goal: the whole step under 20 ms.
#include "texgen/base_textures.h"
#include "texgen/blend.h"
#include "texgen/generators.h"
#include "texgen/texture_programs.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vesk {
namespace {

void BM_TextureLoading(benchmark::State& state) {
    for (auto _ : state) {
        BaseTextures base = computeBaseTextures();
        TextureWorkspace workspace = createTextureWorkspace();
        executeEmbeddedPrograms(*workspace.layers, workspace.sets);
        benchmark::DoNotOptimize(workspace.sets[4]->textures[7].pixels[0]);
        benchmark::DoNotOptimize(base.ring->pixels[0]);
    }
}
BENCHMARK(BM_TextureLoading)->Unit(benchmark::kMillisecond);

void BM_Program(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    auto layers = std::make_unique<LayerSet>();
    auto set = std::make_unique<TextureSet>();
    for (Texture& t : set->textures) t.allocate(256, 256);
    for (auto _ : state) executeEmbeddedProgram(number, *layers, *set);
}
BENCHMARK(BM_Program)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_FractalNoise(benchmark::State& state) {
    ByteMap map(8, 8);
    for (auto _ : state) {
        fractalNoise(map, 5);
        benchmark::DoNotOptimize(map.cells.data());
    }
}
BENCHMARK(BM_FractalNoise)->Unit(benchmark::kMicrosecond);

void BM_Composite(benchmark::State& state) {
    ColorImage source(8, 8);
    ColorImage destination(8, 8);
    const auto mode = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        composite(source, mode, 255, destination);
        benchmark::DoNotOptimize(destination.cells.data());
    }
}
BENCHMARK(BM_Composite)->Arg(0)->Arg(3)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk

BENCHMARK_MAIN();
