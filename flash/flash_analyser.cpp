/*
 * Turns a frame's pixels into flash counts and areas for the window that ends on it. Light per
 * cell feeds two trackers, their completed flashes feed two windows, and the windows then give the
 * totals. Trackers and windows carry state between frames, so frames must arrive in order.
 */
#include "flash/flash_analyser.h"

#include "flash/flash_thresholds.h"

namespace vesk::flash {

double flashingAreaPixels(int width, int height) {
    return kFlashingShareOfField * (kFieldWidthShare * width) * (kFieldHeightShare * height);
}

// grid_ is declared before the windows, so its cell areas are ready when they copy them.
FlashAnalyser::FlashAnalyser(const FlashAnalyserSetup& setup)
    : grid_(makeCellGrid(setup.width, setup.height, setup.cellSide)),
      luminanceWindow_(grid_.cellPixels, setup.fps),
      redWindow_(grid_.cellPixels, setup.fps),
      areaPixels_(flashingAreaPixels(setup.width, setup.height)) {
    luminance_.reset(static_cast<size_t>(grid_.cellCount()));
    red_.reset(static_cast<size_t>(grid_.cellCount()));
}

FrameFlashes FlashAnalyser::addFrame(const uint8_t* rgba) {
    measureCells(grid_, rgba, &light_);
    // Both windows must move on first, since addFlash files a cell under the current frame.
    luminanceWindow_.beginFrame();
    redWindow_.beginFrame();
    const uint32_t cells = static_cast<uint32_t>(grid_.cellCount());
    for (uint32_t c = 0; c < cells; ++c) {
        if (luminance_.update(c, light_.luminance[c], 0) & kFlashCompleted) luminanceWindow_.addFlash(c);
        if (red_.update(c, light_.red[c], light_.saturatedRed[c]) & kFlashCompleted) redWindow_.addFlash(c);
    }
    const double picture = static_cast<double>(grid_.width) * grid_.height;
    FrameFlashes result;
    result.flashes = luminanceWindow_.flashesOver(areaPixels_);
    result.redFlashes = redWindow_.flashesOver(areaPixels_);
    result.flashingShare = static_cast<double>(luminanceWindow_.flashingPixels()) / picture;
    result.redFlashingShare = static_cast<double>(redWindow_.flashingPixels()) / picture;
    return result;
}

}  // namespace vesk::flash
