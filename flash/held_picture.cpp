/*
 * Builds the new output over the last one, cell by cell along each pixel line: held cells are
 * blended with what was shown before, the others are copied from the drawn frame. The caller must
 * therefore keep shown unchanged between frames.
 */
#include "flash/held_picture.h"

#include <algorithm>
#include <cstring>

namespace vesk::flash {

void blendHeldRows(const CellGrid& grid, const CellHold* hold, const uint8_t* drawn, uint8_t* shown, int firstRow,
                   int endRow) {
    const size_t rowBytes = static_cast<size_t>(grid.width) * 4;
    for (int row = firstRow; row < endRow; ++row) {
        const int yEnd = std::min(grid.height, (row + 1) * grid.cellSide);
        for (int y = row * grid.cellSide; y < yEnd; ++y) {
            const size_t line = static_cast<size_t>(y) * rowBytes;
            for (int column = 0; column < grid.columns; ++column) {
                const CellHold& h = hold[static_cast<size_t>(row) * static_cast<size_t>(grid.columns) + static_cast<size_t>(column)];
                // The last column is clipped to the picture: at width 1024 and side 3, column 341
                // spans pixels 1023 to 1024, four bytes.
                const int x0 = column * grid.cellSide, x1 = std::min(grid.width, x0 + grid.cellSide);
                const size_t first = line + static_cast<size_t>(x0) * 4, bytes = static_cast<size_t>(x1 - x0) * 4;
                if (!h.held()) {
                    std::memcpy(shown + first, drawn + first, bytes);
                    continue;
                }
                for (size_t i = first; i < first + bytes; i += 4) {
                    const LinearRgb now = linearFromSrgb8(drawn[i], drawn[i + 1], drawn[i + 2]);
                    // Must be read before the writes below, which replace the last output in these
                    // same bytes.
                    const LinearRgb before = linearFromSrgb8(shown[i], shown[i + 1], shown[i + 2]);
                    const LinearRgb out = heldColour(now, before, h);
                    shown[i] = srgb8FromLinear(out.r);
                    shown[i + 1] = srgb8FromLinear(out.g);
                    shown[i + 2] = srgb8FromLinear(out.b);
                    shown[i + 3] = drawn[i + 3];
                }
            }
        }
    }
}

}  // namespace vesk::flash
