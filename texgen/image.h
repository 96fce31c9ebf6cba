// The texture programs' pictures: ByteMap (8-bit grey map), ColorImage (blue, green, red cells)
// and Palette (256 colours), all with power-of-two sides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vesk {

// Size and addressing shared by ByteMap and ColorImage.
struct PictureShape {
    uint16_t log2Width = 0;
    uint16_t log2Height = 0;
    uint16_t widthMask = 0;   // width - 1
    uint16_t heightMask = 0;  // height - 1
    uint32_t cellCount = 0;   // width * height

    PictureShape() = default;
    PictureShape(uint16_t log2Width, uint16_t log2Height);
    int width() const { return 1 << log2Width; }
    int height() const { return 1 << log2Height; }
    bool operator==(const PictureShape& other) const {
        return log2Width == other.log2Width && log2Height == other.log2Height;
    }
    // Wrapped cell index: x and y are first reduced to 16 bits, so -1 is the last column or row.
    uint32_t wrappedIndex(int x, int y) const {
        const uint32_t wx = static_cast<uint16_t>(x) & widthMask;
        const uint32_t wy = static_cast<uint16_t>(y) & heightMask;
        return (wy << log2Width) + wx;
    }
};

struct ByteMap : PictureShape {
    std::vector<uint8_t> cells;  // row-major, row 0 first

    ByteMap() = default;
    // All cells 0. Sides up to 2^15.
    ByteMap(uint16_t log2Width, uint16_t log2Height);
    uint8_t at(int x, int y) const { return cells[wrappedIndex(x, y)]; }
    // Plain write, no wrapping: callers stay in range.
    void setCell(int x, int y, uint8_t value) { cells[(static_cast<uint32_t>(y) << log2Width) + static_cast<uint32_t>(x)] = value; }
};

// One colour, stored blue, green, red.
struct Color {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    bool operator==(const Color& other) const {
        return blue == other.blue && green == other.green && red == other.red;
    }
};
static_assert(sizeof(Color) == 3, "a colour is three bytes");

struct ColorImage : PictureShape {
    std::vector<Color> cells;  // row-major, row 0 first

    ColorImage() = default;
    // All black.
    ColorImage(uint16_t log2Width, uint16_t log2Height);
};

using Palette = std::array<Color, 256>;

// Entry i = (i, i, i).
Palette greyRamp();

}  // namespace vesk
