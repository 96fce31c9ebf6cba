// The picture a frame's holds make, pixel by pixel: every pixel of a held cell blended in linear
// light as the cell's hold says, with the pixel at the same place of the last output; the pixels of
// the other cells as drawn. Each pixel is blended as heldColour blends the cell's mean, so the
// output's cell means are the blend the limiter decided, up to the 8-bit steps.
#pragma once

#include "flash/cell_grid.h"
#include "flash/reversal_limiter.h"

#include <cstdint>

namespace vesk::flash {

// Cell rows [firstRow, endRow) of the output: `picture` holds the frame as drawn and receives the
// output in place, where only the held cells change; `previous` is the last output. Both
// grid.width x grid.height pixels of four bytes, in the grid's row order; the three colour bytes
// are blended, in whichever order they come (every blend treats the three alike), and the fourth
// is left as drawn.
void blendHeldCells(const CellGrid& grid, const CellHold* hold, const uint8_t* previous, uint8_t* picture,
                    int firstRow, int endRow);

}  // namespace vesk::flash
