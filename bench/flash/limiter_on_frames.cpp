// limiter_on_frames DIR FPS [THREADS]: the gentle pass's CPU work on a real show, frame by frame: the frames
// DIR/frame_*.png (a capture of the show as drawn, from frame_000000.png, FPS a second) measured per
// cell and given to the reversal limiter, as the pass does with the window it reads back. The show
// draws the same frames with the pass on or off (the pass changes only what is shown), so this is
// the limiter's work in a gentle show of that capture. Prints the cells' means' and the limiter's
// time per frame (mean, median, 90th percentile, most), the share of frames that hold cells and the
// mean share of the picture held, and a digest of every hold decided (a change to the limiter that
// should only make it faster must leave it as it was). THREADS (1): the limiter's threads, as the
// pass gives it the machine's cores.
#include "bench/flash/captured_frames.h"
#include "bench/flash/frame_times.h"
#include "flash/cell_grid.h"
#include "flash/reversal_limiter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using vesk::bench::msSince;

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 4) || std::atoi(argv[2]) <= 0 || (argc == 4 && std::atoi(argv[3]) <= 0)) {
        std::fprintf(stderr, "usage: limiter_on_frames DIR FPS [THREADS]\n");
        return 2;
    }
    const int fps = std::atoi(argv[2]);
    vesk::flash::CellGrid grid;
    const int threads = argc == 4 ? std::atoi(argv[3]) : 1;
    std::unique_ptr<vesk::flash::ReversalLimiter> limiter;
    std::vector<vesk::flash::LinearRgb> cells;
    std::vector<vesk::flash::CellHold> holds;
    vesk::bench::FrameTimes means, decisions;
    int frames = 0, heldFrames = 0;
    uint64_t digest = 1469598103934665603ull;  // FNV-1a over the holds' bytes
    double heldShare = 0;
    vesk::bench::CapturedFrame image;
    for (; vesk::bench::readCapturedFrame(argv[1], frames, &image); ++frames) {
        const uint8_t* rgba = image.rgba.data();
        if (!limiter) {
            grid = vesk::flash::makeCellGrid(image.width, image.height);
            vesk::flash::ReversalLimiterSetup setup{grid};
            setup.threads = threads;
            limiter = std::make_unique<vesk::flash::ReversalLimiter>(setup);
            cells.resize(static_cast<size_t>(grid.cellCount()));
            holds.resize(cells.size());
        }
        auto start = std::chrono::steady_clock::now();
        vesk::flash::meanCellColours(grid, rgba, vesk::flash::PixelOrder::Rgba, cells.data());
        means.ms.push_back(msSince(start));
        start = std::chrono::steady_clock::now();
        const vesk::flash::LimiterFrame frame = limiter->limit(cells.data(), holds.data(), frames * 1000.0 / fps);
        decisions.ms.push_back(msSince(start));
        heldFrames += frame.heldCells ? 1 : 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(holds.data());
        for (size_t i = 0; i < holds.size() * sizeof(holds[0]); ++i) digest = (digest ^ bytes[i]) * 1099511628211ull;
        heldShare += frame.heldShare;
    }
    if (frames == 0) {
        std::fprintf(stderr, "limiter_on_frames: no %s/frame_000000.png\n", argv[1]);
        return 1;
    }
    std::printf("%d frames of %dx%d, %d x %d cells, %d limiter threads\n", frames, grid.width, grid.height, grid.columns,
                grid.rows, threads);
    means.print("cell means");
    decisions.print("limiter");
    std::printf("frames holding cells %.1f %%, picture held %.1f %% on average\n", 100.0 * heldFrames / frames,
                100.0 * heldShare / frames);
    std::printf("holds digest %016llx\n", static_cast<unsigned long long>(digest));
    return 0;
}
