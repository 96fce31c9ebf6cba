// The director's own decisions per frame (order change test, progress, slots, post-pass numbers,
// band-pass times), without GL: what the director adds to a frame besides the passes it runs.
#include "app/director_plan.h"
#include "platform/crand.h"

#include <benchmark/benchmark.h>

namespace vesk {
namespace {

void BM_DirectorDecisions(benchmark::State& state) {
    AppState app;
    app.runSeed2 = 5;
    csrand(1);
    int32_t nowMs = 0, frame = 0;
    for (auto _ : state) {
        const int32_t order = (frame / 40) % 78;  // a new entry every 40 frames
        const int32_t row = frame % 8;
        const DirectorFrame d = beginDirectorFrame(app, order, nowMs);
        const PostPass p = planPostPass(app.postPassChoice, order, row, nowMs);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(bandPassTimes(nowMs));
        nowMs += 16;
        ++frame;
    }
}
BENCHMARK(BM_DirectorDecisions);

}  // namespace
}  // namespace vesk
