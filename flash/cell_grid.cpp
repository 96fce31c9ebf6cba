/*
 * Cuts a picture into square cells and reduces a frame to one mean linear colour per cell, then to
 * luminance and red figures taken from that mean. The grid fixes the cell counts and areas that
 * the averaging relies on. The averaging picks a loop by byte order and cell side and writes just
 * the cell rows it is given, while measureCells runs it over the whole grid and sizes its output
 * to match.
 */
#include "flash/cell_grid.h"

#include "flash/flash_thresholds.h"
#include "flash/light.h"

#include <algorithm>
#include <cmath>

namespace vesk::flash {

int defaultCellSide(int width, int height) {
    // The width becomes a double before it is multiplied, so a large picture cannot overflow int.
    // At 1920x1080 the scale is about 1.62, which gives about 3.41 * 1.62 = 5.5 pixels, cut to 5.
    const double scale = std::sqrt(static_cast<double>(width) * height / (1024.0 * 768.0));
    const double pixelsPerTenth = kFieldWidthShare * 1024.0 * scale * kCellDegrees / kFieldDegrees;
    return std::max(1, static_cast<int>(pixelsPerTenth));
}

CellGrid makeCellGrid(int width, int height, int cellSide) {
    CellGrid grid;
    grid.width = width;
    grid.height = height;
    grid.cellSide = cellSide > 0 ? cellSide : defaultCellSide(width, height);
    // Rounds up so that a partial cell covers the remainder: 1024 pixels at side 3 give 342
    // columns, the last one pixel wide.
    grid.columns = (width + grid.cellSide - 1) / grid.cellSide;
    grid.rows = (height + grid.cellSide - 1) / grid.cellSide;
    grid.cellPixels.resize(static_cast<size_t>(grid.cellCount()));
    for (int cy = 0; cy < grid.rows; ++cy) {
        const int h = std::min(grid.cellSide, height - cy * grid.cellSide);
        for (int cx = 0; cx < grid.columns; ++cx) {
            const int w = std::min(grid.cellSide, width - cx * grid.cellSide);
            grid.cellPixels[static_cast<size_t>(cy) * grid.columns + cx] = static_cast<uint32_t>(w * h);
        }
    }
    return grid;
}

namespace {

// Each pixel is added to its cell's sum in turn, row by row: the same sums, to the last bit, in
// whichever order the bytes come. Side is the cell side when the compiler may know it (0: not).
template <int Red, int Blue, int Side>
void sumCells(const CellGrid& grid, const uint8_t* pixels, LinearRgb* means, int firstRow, int endRow) {
    const float* linear = kSrgb8ToLinear.data();
    const int side = Side ? Side : grid.cellSide;
    const int wholeColumns = grid.width / side;  // cells of a whole side across
    for (int cy = firstRow; cy < endRow; ++cy) {
        LinearRgb* row = means + static_cast<size_t>(cy) * grid.columns;
        // The sums build up in the output itself, so they must start at zero. Rows outside the
        // range stay untouched, which lets other calls fill them.
        std::fill(row, row + grid.columns, LinearRgb{});
        const int yEnd = std::min(grid.height, (cy + 1) * side);
        for (int y = cy * side; y < yEnd; ++y) {
            const uint8_t* p = pixels + static_cast<size_t>(y) * grid.width * 4;
            // p is not reset between cells but runs on through the pixel row, so the widths w must
            // add up to grid.width. At width 1024 and side 3, 341 whole cells take 1023 pixels and
            // the last takes 1.
            for (int cx = 0; cx < grid.columns; ++cx) {
                const int w = cx < wholeColumns ? side : grid.width - cx * side;
                LinearRgb sum = row[cx];
                for (int x = 0; x < w; ++x, p += 4) {
                    sum.r += linear[p[Red]];
                    sum.g += linear[p[1]];
                    sum.b += linear[p[Blue]];
                }
                row[cx] = sum;
            }
        }
        for (int cx = 0; cx < grid.columns; ++cx) {
            // Dividing by the cell's own area keeps the smaller edge cells true means.
            const float count = static_cast<float>(grid.cellPixels[static_cast<size_t>(cy) * grid.columns + cx]);
            row[cx] = {row[cx].r / count, row[cx].g / count, row[cx].b / count};
        }
    }
}

template <int Red, int Blue>
void sumCellsOfSide(const CellGrid& grid, const uint8_t* pixels, LinearRgb* means, int firstRow, int endRow) {
    switch (grid.cellSide) {
    case 1: {  // each pixel its own cell
        const float* linear = kSrgb8ToLinear.data();
        // With a side of 1, columns equals width and a cell index is also a pixel index, so one
        // flat loop does and nothing is divided.
        const size_t end = static_cast<size_t>(endRow) * static_cast<size_t>(grid.columns);
        for (size_t i = static_cast<size_t>(firstRow) * static_cast<size_t>(grid.columns); i < end; ++i)
            means[i] = {linear[pixels[i * 4 + Red]], linear[pixels[i * 4 + 1]], linear[pixels[i * 4 + Blue]]};
        return;
    }
    case 2: return sumCells<Red, Blue, 2>(grid, pixels, means, firstRow, endRow);
    case 3: return sumCells<Red, Blue, 3>(grid, pixels, means, firstRow, endRow);
    case 5: return sumCells<Red, Blue, 5>(grid, pixels, means, firstRow, endRow);
    default: return sumCells<Red, Blue, 0>(grid, pixels, means, firstRow, endRow);
    }
}

}  // namespace

void meanCellColours(const CellGrid& grid, const uint8_t* pixels, PixelOrder order, LinearRgb* means, int firstRow,
                     int endRow) {
    if (endRow < 0) endRow = grid.rows;
    if (order == PixelOrder::Rgba)
        sumCellsOfSide<0, 2>(grid, pixels, means, firstRow, endRow);
    else
        sumCellsOfSide<2, 0>(grid, pixels, means, firstRow, endRow);
}

void measureCells(const CellGrid& grid, const uint8_t* rgba, CellLight* light) {
    const size_t cells = static_cast<size_t>(grid.cellCount());
    std::vector<LinearRgb> means(cells);
    meanCellColours(grid, rgba, PixelOrder::Rgba, means.data());
    light->luminance.resize(cells);
    light->red.resize(cells);
    light->saturatedRed.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        light->luminance[i] = relativeLuminance(means[i]);
        light->red[i] = redMeasure(means[i]);
        light->saturatedRed[i] = isSaturatedRed(means[i]) ? 1 : 0;
    }
}

}  // namespace vesk::flash
