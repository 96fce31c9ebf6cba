// Palette operations (they choose a colour ramp for one operation's picture) and the colour
// conversions they use: RGB to and from HSV (hue in 256ths of a turn) and BT.601 YUV.
#pragma once

#include "texgen/image.h"

#include <cstdint>

namespace vesk {

struct Hsv {
    float hue;         // 256ths of a turn; -256/360 when undefined (grey)
    float saturation;  // 0..1 for real colours
    float value;       // 0..255
};

Hsv rgbToHsv(const Color& color);
Color hsvToRgb(const Hsv& hsv);

// Scale operands act as operand / 128: 128 leaves a channel unchanged.
void scaleRgb(Palette& palette, uint8_t r, uint8_t g, uint8_t b);
void adjustHsv(Palette& palette, uint8_t h, uint8_t s, uint8_t v);
void scaleYuv(Palette& palette, uint8_t y, uint8_t u, uint8_t v);
void invert(Palette& palette);
void brightnessContrast(Palette& palette, uint8_t brightness, uint8_t contrast);

}  // namespace vesk
