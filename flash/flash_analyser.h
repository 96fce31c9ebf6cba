// The flash analyser: frames in, one after another, and for each the flashes of the one-second
// window that ends on it, general and red. Pure: it takes the pixels a capture has read back.
//
// Per frame: the picture's light is averaged over cells of about a tenth of a degree (cell_grid.h);
// each cell's relative luminance and red measure go through a peak-and-trough tracker
// (reversal_tracker.h), which names the cells that completed a flash; a one-second window of those
// (flash_window.h) gives the most flashes that an area of at least a quarter of the 10-degree field
// made together.
#pragma once

#include "flash/cell_grid.h"
#include "flash/flash_window.h"
#include "flash/reversal_tracker.h"

#include <cstdint>

namespace vesk::flash {

// A quarter of the 10-degree field of a picture of this size, in pixels (1364 at 256x192).
double flashingAreaPixels(int width, int height);

struct FlashAnalyserSetup {
    int width = 0, height = 0;  // the picture, pixels
    int fps = 60;               // frames a second: the window is this many frames
    int cellSide = 0;           // pixels; 0: a tenth of a degree (defaultCellSide)
};

// The one-second window that ends on a frame.
struct FrameFlashes {
    int flashes = 0, redFlashes = 0;  // as FlashWindow::flashesOver a quarter field
    // Shares of the picture (0..1) that made at least one flash within the window.
    double flashingShare = 0, redFlashingShare = 0;
};

class FlashAnalyser {
public:
    explicit FlashAnalyser(const FlashAnalyserSetup& setup);

    // `rgba`: the frame's width x height pixels, 8-bit sRGB RGBA.
    FrameFlashes addFrame(const uint8_t* rgba);

    const CellGrid& grid() const { return grid_; }
    const CellLight& light() const { return light_; }  // the last frame's
    const LuminanceTracker& luminanceTracker() const { return luminance_; }
    const RedTracker& redTracker() const { return red_; }

private:
    CellGrid grid_;
    CellLight light_;
    LuminanceTracker luminance_;
    RedTracker red_;
    FlashWindow luminanceWindow_, redWindow_;
    double areaPixels_;
};

}  // namespace vesk::flash
