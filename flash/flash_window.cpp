/*
 * Keeps, for a sliding window of frames, how many flashes each cell made and how many pixels lie
 * at each count. Adding or forgetting a flash moves the cell's area between neighbouring counts,
 * so pixelsByCount_ still sums to totalPixels_.
 */
#include "flash/flash_window.h"

#include <algorithm>
#include <numeric>

namespace vesk::flash {

// A flash takes two transitions and a cell makes at most one a frame, so no cell makes more than
// windowFrames / 2 + 1 flashes within the window.
FlashWindow::FlashWindow(std::vector<uint32_t> cellPixels, int windowFrames)
    : cellPixels_(std::move(cellPixels)),
      counts_(cellPixels_.size(), 0),
      flashesAt_(static_cast<size_t>(std::max(1, windowFrames))),
      pixelsByCount_(static_cast<size_t>(std::max(1, windowFrames)) / 2 + 2, 0) {
    totalPixels_ = std::accumulate(cellPixels_.begin(), cellPixels_.end(), uint64_t{0});
    pixelsByCount_[0] = totalPixels_;
}

void FlashWindow::beginFrame() {
    ++frame_;
    // With 60 slots, frame 60 reuses slot 0, which still holds the flashes of frame 0. frame_
    // starts at -1, so this must run before the first addFlash.
    std::vector<uint32_t>& leaving = flashesAt_[static_cast<size_t>(frame_ % static_cast<int64_t>(flashesAt_.size()))];
    for (const uint32_t cell : leaving) {
        const uint16_t count = counts_[cell]--;
        pixelsByCount_[count] -= cellPixels_[cell];
        pixelsByCount_[count - 1] += cellPixels_[cell];
    }
    leaving.clear();
}

void FlashWindow::addFlash(uint32_t cell) {
    flashesAt_[static_cast<size_t>(frame_ % static_cast<int64_t>(flashesAt_.size()))].push_back(cell);
    const uint16_t count = counts_[cell]++;
    pixelsByCount_[count] -= cellPixels_[cell];
    pixelsByCount_[count + 1] += cellPixels_[cell];
}

int FlashWindow::flashesOver(double areaPixels) const {
    uint64_t atLeast = 0;
    // Adds areas from the highest count down. With 500 pixels at 3 flashes and 900 at 2, an area
    // of 1364 is first reached at k = 2, by 1400.
    for (size_t k = pixelsByCount_.size() - 1; k >= 1; --k) {
        atLeast += pixelsByCount_[k];
        if (static_cast<double>(atLeast) >= areaPixels) return static_cast<int>(k);
    }
    return 0;
}

uint64_t FlashWindow::flashingPixels() const { return totalPixels_ - pixelsByCount_[0]; }

}  // namespace vesk::flash
