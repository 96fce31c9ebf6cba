// gentle_pass_on_frames DIR FPS: what the gentle pass adds to each frame of a real show, GL and
// all, on the headless Mesa context the GL tests use. Each frame DIR/frame_*.png (a capture of the
// show, FPS a second, at 1024x768) is put into the post texture as the show leaves it there, then
// drawn by the band pass alone and by the gentle pass in its place, glFinish ending each, so the
// pass's cost on that frame is the second time less the first. The pass sees the show's own
// flashing, so it holds cells on most frames, as in a gentle show. Prints both times and the
// difference per frame (mean, median, 90th percentile, most) and the share of frames held.
#include "bench/flash/captured_frames.h"
#include "bench/flash/frame_times.h"
#include "platform/gl.h"
#include "render/extension_loader.h"
#include "render/gentle_pass.h"
#include "render/post_passes.h"
#include "render/shader_programs.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

template <class Draw>
double finishedMs(const Draw& draw) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return vesk::bench::msSince(start);
}

// The frame, top row first, as the post texture holds the show's picture: the whole texture
// stretched over the window, bottom row first.
void putIntoPostTexture(const vesk::bench::CapturedFrame& frame, std::vector<uint8_t>* texels) {
    const int side = vesk::kRenderTargetSize;
    texels->resize(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        const int row = frame.height - 1 - y * frame.height / side;
        std::copy_n(&frame.rgba[static_cast<size_t>(row) * frame.width * 4], static_cast<size_t>(side) * 4,
                    &(*texels)[static_cast<size_t>(y) * side * 4]);
    }
    glBindTexture(GL_TEXTURE_2D, vesk::appState.postTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, texels->data());
    glFinish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: gentle_pass_on_frames DIR FPS\n");
        return 2;
    }
    const int fps = std::atoi(argv[2]);
    if (!vesk::test::openHeadlessGL(kWidth, kHeight)) {
        std::fprintf(stderr, "gentle_pass_on_frames: no headless GL\n");
        return 1;
    }
    vesk::loadGLExtensions();
    vesk::buildShaderPrograms();
    std::string failure;
    if (!vesk::prepareGentlePass(&failure)) {
        std::fprintf(stderr, "gentle_pass_on_frames: the gentle pass: %s\n", failure.c_str());
        return 1;
    }
    vesk::bench::FrameTimes band, gentle, added;
    int frames = 0, heldFrames = 0;
    vesk::bench::CapturedFrame frame;
    std::vector<uint8_t> texels;
    for (; vesk::bench::readCapturedFrame(argv[1], frames, &frame); ++frames) {
        if (frame.width != kWidth || frame.height != kHeight) {
            std::fprintf(stderr, "gentle_pass_on_frames: frame %d is %dx%d, not %dx%d\n", frames, frame.width,
                         frame.height, kWidth, kHeight);
            return 1;
        }
        putIntoPostTexture(frame, &texels);
        band.ms.push_back(finishedMs([] { vesk::drawBandPass(1); }));
        const auto nowMs = static_cast<int32_t>(frames * 1000LL / fps);
        gentle.ms.push_back(finishedMs([nowMs] { vesk::drawGentleBandPass(1, nowMs); }));
        added.ms.push_back(gentle.ms.back() - band.ms.back());
        heldFrames += vesk::lastGentleFrame().heldCells ? 1 : 0;
    }
    if (frames == 0) {
        std::fprintf(stderr, "gentle_pass_on_frames: no %s/frame_000000.png\n", argv[1]);
        return 1;
    }
    std::printf("%d frames of %dx%d, %.1f %% of them holding cells\n", frames, kWidth, kHeight,
                100.0 * heldFrames / frames);
    band.print("band pass");
    gentle.print("gentle pass");
    added.print("gentle - band");
    return 0;
}
