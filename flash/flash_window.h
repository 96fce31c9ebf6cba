// The last second of one kind of flash: how many flashes each cell made in the window of the last
// `windowFrames` frames, and from that the area that flashed at least k times, for every k.
//
// How count and area combine: the window's flash count is the largest k such that the cells that
// flashed at least k times within the window cover at least the area asked for (a quarter of the
// 10-degree field). "Flashing together" is flashing within the same one-second window, not on the
// same frame: the show's large flashes do not switch every pixel on one frame (a fold sweeps through
// the colours over a few), and two regions flashing in turn within a second add up. That errs on
// the side of counting.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::flash {

class FlashWindow {
public:
    // `cellPixels`: each cell's area in pixels.
    FlashWindow(std::vector<uint32_t> cellPixels, int windowFrames);

    // Starts the next frame: the flashes of the frame that leaves the window are forgotten.
    void beginFrame();
    // Cell `cell` completed a flash on this frame.
    void addFlash(uint32_t cell);

    // The most flashes k that cells covering at least `areaPixels` each made within the window;
    // 0 when none.
    int flashesOver(double areaPixels) const;
    // Pixels of the cells that made at least one flash within the window.
    uint64_t flashingPixels() const;
    int flashesOf(uint32_t cell) const { return counts_[cell]; }

private:
    std::vector<uint32_t> cellPixels_;
    std::vector<uint16_t> counts_;                 // flashes of each cell within the window
    std::vector<std::vector<uint32_t>> flashesAt_; // ring of the window's frames: the cells that flashed on each
    std::vector<uint64_t> pixelsByCount_;          // [k]: pixels of the cells with exactly k flashes
    uint64_t totalPixels_ = 0;
    int64_t frame_ = -1;
};

}  // namespace vesk::flash
