// Construction of maps, images and the grey ramp.
#include "texgen/image.h"

#include <cstddef>

namespace vesk {

// Derives masks and cell count from the two log2 sides, which the ByteMap and ColorImage
// constructors then use to size their cells; sides 8 and 7 give masks 255 and 127 and 32768 cells.
PictureShape::PictureShape(uint16_t log2Width, uint16_t log2Height)
    : log2Width(log2Width),
      log2Height(log2Height),
      widthMask(static_cast<uint16_t>((1u << log2Width) - 1)),
      heightMask(static_cast<uint16_t>((1u << log2Height) - 1)),
      cellCount(1u << (log2Width + log2Height)) {}

ByteMap::ByteMap(uint16_t log2Width, uint16_t log2Height)
    : PictureShape(log2Width, log2Height), cells(cellCount, 0) {}

ColorImage::ColorImage(uint16_t log2Width, uint16_t log2Height)
    : PictureShape(log2Width, log2Height), cells(cellCount) {}

Palette greyRamp() {
    Palette palette;
    // The counter is an int because a uint8_t would wrap before reaching 256.
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        palette[static_cast<std::size_t>(i)] = Color{v, v, v};
    }
    return palette;
}

}  // namespace vesk
