#include "flash/cell_grid.h"

#include "flash/flash_thresholds.h"
#include "flash/light.h"

#include <algorithm>
#include <cmath>

namespace vesk::flash {

int defaultCellSide(int width, int height) {
    const double scale = std::sqrt(static_cast<double>(width) * height / (1024.0 * 768.0));
    const double pixelsPerTenth = kFieldWidthShare * 1024.0 * scale * kCellDegrees / kFieldDegrees;
    return std::max(1, static_cast<int>(pixelsPerTenth));
}

CellGrid makeCellGrid(int width, int height, int cellSide) {
    CellGrid grid;
    grid.width = width;
    grid.height = height;
    grid.cellSide = cellSide > 0 ? cellSide : defaultCellSide(width, height);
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

void storeCell(const LinearRgb& mean, size_t cell, CellLight* light) {
    light->luminance[cell] = relativeLuminance(mean);
    light->red[cell] = redMeasure(mean);
    light->saturatedRed[cell] = isSaturatedRed(mean) ? 1 : 0;
}

}  // namespace

void measureCells(const CellGrid& grid, const uint8_t* rgba, CellLight* light) {
    const size_t cells = static_cast<size_t>(grid.cellCount());
    light->luminance.resize(cells);
    light->red.resize(cells);
    light->saturatedRed.resize(cells);
    if (grid.cellSide == 1) {
        for (size_t i = 0; i < cells; ++i, rgba += 4) storeCell(linearFromSrgb8(rgba[0], rgba[1], rgba[2]), i, light);
        return;
    }
    // One row of cells at a time: the linear sums of its pixels, then the means.
    std::vector<LinearRgb> sums(static_cast<size_t>(grid.columns));
    for (int cy = 0; cy < grid.rows; ++cy) {
        std::fill(sums.begin(), sums.end(), LinearRgb{});
        const int yEnd = std::min(grid.height, (cy + 1) * grid.cellSide);
        for (int y = cy * grid.cellSide; y < yEnd; ++y) {
            const uint8_t* p = rgba + static_cast<size_t>(y) * grid.width * 4;
            for (int x = 0; x < grid.width; ++x, p += 4) {
                LinearRgb& sum = sums[static_cast<size_t>(x / grid.cellSide)];
                sum.r += kSrgb8ToLinear[p[0]];
                sum.g += kSrgb8ToLinear[p[1]];
                sum.b += kSrgb8ToLinear[p[2]];
            }
        }
        for (int cx = 0; cx < grid.columns; ++cx) {
            const size_t cell = static_cast<size_t>(cy) * grid.columns + cx;
            const float pixels = static_cast<float>(grid.cellPixels[cell]);
            const LinearRgb& sum = sums[static_cast<size_t>(cx)];
            storeCell({sum.r / pixels, sum.g / pixels, sum.b / pixels}, cell, light);
        }
    }
}

}  // namespace vesk::flash
