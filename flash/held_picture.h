// The picture a frame's holds make, pixel by pixel: every pixel of a held cell blended in linear
// light as the cell's hold says, with the pixel at the same place of the last output; the pixels of
// the other cells as drawn. Each pixel is blended as heldColour blends the cell's mean, so the
// output's cell means are the blend the limiter decided, up to the 8-bit steps.
#pragma once

#include "flash/cell_grid.h"
#include "flash/reversal_limiter.h"

#include <cstdint>

namespace vesk::flash {

// Cell rows [firstRow, endRow) of the output: `shown` holds the last output and receives the new
// one in place; `drawn` is the frame as drawn. Both grid.width x grid.height pixels of four bytes,
// in the grid's row order; the three colour bytes are blended, in whichever order they come (every
// blend treats the three alike), and the fourth is taken from `drawn`.
void blendHeldRows(const CellGrid& grid, const CellHold* hold, const uint8_t* drawn, uint8_t* shown, int firstRow,
                   int endRow);

}  // namespace vesk::flash
