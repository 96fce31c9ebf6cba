#include "flash/held_picture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vesk::flash {
namespace {

// A blend toward white or black makes each component of a pixel from that component alone, so
// for every share it is a table of the 256 values: the very bytes heldColour and the encoder give.
// 128 KB for both, made on first use.
struct TowardTables {
    std::vector<std::array<uint8_t, 256>> white, black;  // [share][value]

    TowardTables() : white(256), black(256) {
        const Srgb8Encoder& encoder = srgb8Encoder();
        for (int share = 0; share < 256; ++share)
            for (int value = 0; value < 256; ++value) {
                const LinearRgb c{kSrgb8ToLinear[static_cast<size_t>(value)], 0, 0};
                const auto s = static_cast<uint8_t>(share);
                const auto i = static_cast<size_t>(share), v = static_cast<size_t>(value);
                white[i][v] = encoder.encode(heldColour(c, c, CellHold{s, 0, 0, 0}).r);
                black[i][v] = encoder.encode(heldColour(c, c, CellHold{0, s, 0, 0}).r);
            }
    }
};

const TowardTables& towardTables() {
    static const TowardTables tables;
    return tables;
}

// One held cell's pixels on one pixel row: bytes [first, end) of the picture.
void blendCellLine(const CellHold& h, const uint8_t* previous, uint8_t* picture, size_t first, size_t end,
                   const Srgb8Encoder& encoder, const TowardTables& tables) {
    if (h.towardPrevious) {
        const float share = h.towardPrevious / 255.0f;
        for (size_t i = first; i < end; i += 4)
            for (size_t k = i; k < i + 3; ++k) {
                const float now = kSrgb8ToLinear[picture[k]], before = kSrgb8ToLinear[previous[k]];
                picture[k] = encoder.encode(now + (before - now) * share);
            }
        return;
    }
    const std::array<uint8_t, 256>& table =
        h.towardWhite ? tables.white[h.towardWhite] : tables.black[h.towardBlack];
    for (size_t i = first; i < end; i += 4) {
        picture[i] = table[picture[i]];
        picture[i + 1] = table[picture[i + 1]];
        picture[i + 2] = table[picture[i + 2]];
    }
}

}  // namespace

void blendHeldCells(const CellGrid& grid, const CellHold* hold, const uint8_t* previous, uint8_t* picture,
                    int firstRow, int endRow) {
    const Srgb8Encoder& encoder = srgb8Encoder();
    const TowardTables& tables = towardTables();
    const size_t rowBytes = static_cast<size_t>(grid.width) * 4;
    for (int row = firstRow; row < endRow; ++row) {
        const CellHold* rowHolds = hold + static_cast<size_t>(row) * static_cast<size_t>(grid.columns);
        if (std::none_of(rowHolds, rowHolds + grid.columns, [](const CellHold& h) { return h.held(); })) continue;
        const int yEnd = std::min(grid.height, (row + 1) * grid.cellSide);
        for (int y = row * grid.cellSide; y < yEnd; ++y) {
            const size_t line = static_cast<size_t>(y) * rowBytes;
            for (int column = 0; column < grid.columns; ++column) {
                const CellHold& h = rowHolds[column];
                if (!h.held()) continue;
                const int x0 = column * grid.cellSide, x1 = std::min(grid.width, x0 + grid.cellSide);
                blendCellLine(h, previous, picture, line + static_cast<size_t>(x0) * 4,
                              line + static_cast<size_t>(x1) * 4, encoder, tables);
            }
        }
    }
}

}  // namespace vesk::flash
