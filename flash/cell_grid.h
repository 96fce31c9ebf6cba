// The picture cut into square cells of about a tenth of a degree of the field on a side, and each
// frame's light averaged over every cell: the flash thresholds leave out patterns finer than that
// (a fine, balanced pattern such as noise does not flash as a whole), and averaging linear light is
// what the eye does over so small an area. Cells at the right and top edges may be smaller.
#pragma once

#include "flash/light.h"

#include <cstdint>
#include <vector>

namespace vesk::flash {

// A tenth of a degree in pixels, for a picture of this size: the 10-degree field is 341 pixels wide
// at 1024x768 and scales with the square root of the picture's area (so a wide picture is measured
// as a 4:3 one of the same pixel count), rounded down and at least 1: 1 up to about 600x450 (0.85
// at 256x192), 2 at 640x480, 3 at 1024x768, 5 at 1920x1080.
int defaultCellSide(int width, int height);

struct CellGrid {
    int width = 0, height = 0;  // the picture, pixels
    int cellSide = 1;           // pixels
    int columns = 0, rows = 0;
    std::vector<uint32_t> cellPixels;  // each cell's area, pixels, row by row

    int cellCount() const { return columns * rows; }
};

// cellSide 0 takes defaultCellSide.
CellGrid makeCellGrid(int width, int height, int cellSide = 0);

// One frame's light per cell, averaged over the cell's pixels.
struct CellLight {
    std::vector<float> luminance;      // relative luminance, 0..1
    std::vector<float> red;            // the red measure, 0..320
    std::vector<uint8_t> saturatedRed; // 1 where the cell's mean colour is saturated red
};

// Where a pixel's red and blue bytes are: a GL reads back fastest in its own order (BGRA on Mesa).
enum class PixelOrder { Rgba, Bgra };

// Each cell's mean linear colour: its pixels linearised and averaged. `pixels`: width x height
// pixels of 8-bit sRGB, four bytes each in `order`, rows in either order (the fourth byte is not
// read); `means`: cellCount of them, rows in the grid's order. Only the cell rows [firstRow, endRow)
// are taken (endRow -1: to the last), so that threads can share a frame by rows.
void meanCellColours(const CellGrid& grid, const uint8_t* pixels, PixelOrder order, LinearRgb* means, int firstRow = 0,
                     int endRow = -1);

// `rgba`: width x height pixels of 8-bit sRGB RGBA, rows in either order (the alpha byte is not read).
void measureCells(const CellGrid& grid, const uint8_t* rgba, CellLight* light);

}  // namespace vesk::flash
