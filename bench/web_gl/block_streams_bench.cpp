// The three heaviest block streams of the show on Mesa's own GL 1.1, natively, at 1024x1024: the time
// to send the blocks, and to send and draw them (glFinish). The browser's figures through the WebGL
// layer come from run_web_gl_bench.py; the two are printed side by side there.
#include "bench/web_gl/block_streams.h"

#include "platform/gl.h"
#include "tests/support/headless_gl.h"

#include <benchmark/benchmark.h>

namespace vesk::bench {
namespace {

void run(benchmark::State& state, BlockStream stream, bool draw) {
    if (!test::openHeadlessGL(1024, 1024)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const unsigned texture = makeSpriteTexture();
    beginStream(stream, 1024, 1024, texture);
    for (auto _ : state) {
        sendStream(stream);
        if (draw) glFinish();
    }
    glFinish();
}

void BM_SendLatticeSweep(benchmark::State& s) { run(s, BlockStream::LatticeSweep, false); }
void BM_SendFieldLines(benchmark::State& s) { run(s, BlockStream::FieldLines, false); }
void BM_SendKnotParticles(benchmark::State& s) { run(s, BlockStream::KnotParticles, false); }
void BM_DrawLatticeSweep(benchmark::State& s) { run(s, BlockStream::LatticeSweep, true); }
void BM_DrawFieldLines(benchmark::State& s) { run(s, BlockStream::FieldLines, true); }
void BM_DrawKnotParticles(benchmark::State& s) { run(s, BlockStream::KnotParticles, true); }
BENCHMARK(BM_SendLatticeSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendFieldLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendKnotParticles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLatticeSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFieldLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawKnotParticles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk::bench
