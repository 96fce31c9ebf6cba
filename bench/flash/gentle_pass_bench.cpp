// What the gentle pass adds to a frame at 1024x768 on this machine's GL (Mesa's llvmpipe, headless):
// the band pass alone, and the gentle pass in its place (which draws the band pass too) on a steady
// picture and on a whole-picture light/dark alternation at six flashes a second, where it holds
// cells; glFinish ends every frame, so the GPU's work is counted. And the limiter alone on the
// 342 x 256 cells of that size, and the cells' means it takes from the window's pixels. The pass's cost is the gentle figures less the band pass's.
#include "flash/reversal_limiter.h"
#include "platform/gl.h"
#include "render/extension_loader.h"
#include "render/gentle_pass.h"
#include "render/post_passes.h"
#include "render/render_targets.h"
#include "render/shader_programs.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

bool openGL() {
    static bool ready = false;
    if (ready) return true;
    if (!test::openHeadlessGL(kWidth, kHeight)) return false;
    loadGLExtensions();
    buildShaderPrograms();
    ready = true;
    return true;
}

void fillPost(bool light) {
    bindTextureFBO(appState.postTexture);
    glClearColor(light ? 0.5f : 0.0f, light ? 0.5f : 0.0f, light ? 1.0f : 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

enum class Picture { Steady, Alternating };
enum class Pass { Band, Gentle };

void BM_Pass(benchmark::State& state, Pass kind, Picture picture) {
    if (!openGL()) {
        state.SkipWithError("no headless GL");
        return;
    }
    std::string failure;
    if (kind == Pass::Gentle && !prepareGentlePass(&failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }
    fillPost(false);
    int frame = 0;
    double held = 0;
    for (auto _ : state) {
        if (picture == Picture::Alternating) fillPost((frame / 5) % 2 == 1);
        if (kind == Pass::Gentle) {
            drawGentleBandPass(1, frame * 1000 / 60);
            held += lastGentleFrame().heldShare;
        } else {
            drawBandPass(1);
        }
        glFinish();
        ++frame;
    }
    state.counters["held_share"] = frame ? held / frame : 0;
}
BENCHMARK_CAPTURE(BM_Pass, band_steady, Pass::Band, Picture::Steady)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, band_alternating, Pass::Band, Picture::Alternating)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, gentle_steady, Pass::Gentle, Picture::Steady)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, gentle_alternating, Pass::Gentle, Picture::Alternating)->Unit(benchmark::kMillisecond);

// The limiter's decisions alone, the cells' light given, on one thread or split across two.
void BM_Limiter(benchmark::State& state) {
    const flash::CellGrid grid = flash::makeCellGrid(kWidth, kHeight);
    flash::ReversalLimiterSetup setup{grid};
    setup.threads = static_cast<int>(state.range(1));
    flash::ReversalLimiter limiter(setup);
    const size_t cells = static_cast<size_t>(grid.cellCount());
    std::vector<flash::LinearRgb> dark(cells, flash::LinearRgb{0.02f, 0.0f, 0.0f}), light(cells, flash::LinearRgb{1, 1, 1});
    std::vector<flash::CellHold> hold(cells);
    int frame = 0;
    for (auto _ : state) {
        const auto& candidate = state.range(0) && (frame / 5) % 2 ? light : dark;
        benchmark::DoNotOptimize(limiter.limit(candidate.data(), hold.data(), frame * 1000.0 / 60));
        ++frame;
    }
}
BENCHMARK(BM_Limiter)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"alternating", "threads"})
    ->Unit(benchmark::kMillisecond);

// The cells' means of a window read back, on the CPU: every pixel of a varied picture.
void BM_CellMeans(benchmark::State& state) {
    const flash::CellGrid grid = flash::makeCellGrid(kWidth, kHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    std::vector<flash::LinearRgb> means(static_cast<size_t>(grid.cellCount()));
    for (auto _ : state) {
        flash::meanCellColours(grid, pixels.data(), flash::PixelOrder::Bgra, means.data());
        benchmark::DoNotOptimize(means.data());
    }
}
BENCHMARK(BM_CellMeans)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vesk
