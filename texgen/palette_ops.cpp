// Palette operations. Every entry is processed on its own; HSV works in 32-bit floats, YUV in
// doubles, and every conversion back to a byte truncates toward zero and clamps.
#include "texgen/palette_ops.h"

#include <algorithm>

namespace vesk {

namespace {

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Truncates toward zero, then clamps; values far outside 0..255 are limited first so the
// conversion stays defined.
uint8_t truncClamp(double v) { return clampByte(static_cast<int>(std::clamp(v, -1024.0, 1024.0))); }

// Needs few passes here. rgbToHsv passes at least -60 degrees, and adjustHsv leads to at most
// about 718 (a hue just under 256 plus 255, times 1.40625), which wraps to 358. The second loop
// must follow the first: a tiny negative plus 360 can round to exactly 360, and it turns that into
// 0.
float wrapDegrees(float h) {
    while (h < 0.0f) h += 360.0f;
    while (h >= 360.0f) h -= 360.0f;
    return h;
}

constexpr float degreesToTurn256 = 0.7111111f;  // 256 / 360
constexpr float turn256ToDegrees = 1.40625f;    // 360 / 256

}  // namespace

Hsv rgbToHsv(const Color& color) {
    const float r = color.red;
    const float g = color.green;
    const float b = color.blue;
    const float maxC = std::max({r, g, b});
    const float minC = std::min({r, g, b});
    Hsv hsv{};
    hsv.value = maxC;
    hsv.saturation = maxC == 0.0f ? 0.0f : (maxC - minC) / maxC;
    // Greys leave here because their delta is 0 and the sector formulas below would divide by it.
    // Black is caught by the maxC test above for the same reason.
    if (hsv.saturation == 0.0f) {
        hsv.hue = -1.0f * degreesToTurn256;
        return hsv;
    }
    const float delta = maxC - minC;
    float h;
    // The largest channel picks a 120 degree span centred on red, green or blue, with ties going
    // to red, then green. For red 255, green 128, blue 0, h is 128 / 255 = 0.502, so 30.1 degrees
    // or a hue of 21.4. With more blue than green in the red span h is negative, hence the wrap.
    if (r == maxC) {
        h = (g - b) / delta;
    } else if (g == maxC) {
        h = 2.0f + (b - r) / delta;
    } else {
        h = 4.0f + (r - g) / delta;
    }
    hsv.hue = wrapDegrees(h * 60.0f) * degreesToTurn256;
    return hsv;
}

Color hsvToRgb(const Hsv& hsv) {
    const float h = wrapDegrees(hsv.hue * turn256ToDegrees);
    const float s = hsv.saturation;
    const float v = hsv.value;
    float r, g, b;
    if (s == 0.0f) {
        r = g = b = v;
    } else {
        // k counts 60 degree sectors and f is the position inside one; p is the lowest channel, q
        // falls and t rises across the sector. Hue 64 is 90 degrees, so k = 1.5, i = 1, f = 0.5;
        // with s = 1 and v = 200 that gives q = 100 and p = 0, hence red 100, green 200, blue 0.
        const float k = h / 60.0f;
        const int i = static_cast<int>(k);
        const float f = k - static_cast<float>(i);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        // A hue just below 360 can round k up to 6, which is sector 0 again.
        switch (i % 6) {
            case 0: r = v; g = t; b = p; break;
            case 1: r = q; g = v; b = p; break;
            case 2: r = p; g = v; b = t; break;
            case 3: r = p; g = q; b = v; break;
            case 4: r = t; g = p; b = v; break;
            default: r = v; g = p; b = q; break;
        }
    }
    // Color takes blue first. adjustHsv can push saturation and value to nearly twice their range,
    // making p negative or v exceed 255, so the clamp is needed here.
    return Color{truncClamp(b), truncClamp(g), truncClamp(r)};
}

void scaleRgb(Palette& palette, uint8_t r, uint8_t g, uint8_t b) {
    for (Color& c : palette) {
        // The product is computed as int and reaches 65025 at most, which shifts to 508 and clamps
        // to 255. For example 100 * 64 >> 7 is 50, and 200 * 192 >> 7 is 300, stored as 255.
        c.red = clampByte((c.red * r) >> 7);
        c.green = clampByte((c.green * g) >> 7);
        c.blue = clampByte((c.blue * b) >> 7);
    }
}

void adjustHsv(Palette& palette, uint8_t h, uint8_t s, uint8_t v) {
    for (Color& c : palette) {
        Hsv hsv = rgbToHsv(c);
        // The hue is a rotation, not a factor: 0 changes nothing and 64 is a quarter turn. Greys
        // keep saturation 0 whatever s is, so only v affects them.
        hsv.hue = hsv.hue + static_cast<float>(h);
        hsv.saturation = hsv.saturation * static_cast<float>(s) / 128.0f;
        hsv.value = hsv.value * static_cast<float>(v) / 128.0f;
        c = hsvToRgb(hsv);
    }
}

void scaleYuv(Palette& palette, uint8_t ys, uint8_t us, uint8_t vs) {
    for (Color& c : palette) {
        const double r = c.red;
        const double g = c.green;
        const double b = c.blue;
        // Studio-range BT.601, each component truncated to a byte.
        int y = static_cast<uint8_t>(static_cast<int>(0.098 * b + 0.257 * r + 0.504 * g + 16.0));
        // The weights keep u and v within 16..239, so the cast to a byte cannot wrap.
        int u = static_cast<uint8_t>(static_cast<int>(0.439 * b - (0.148 * r + 0.291 * g) + 128.0));
        int v = static_cast<uint8_t>(static_cast<int>(0.439 * r - 0.368 * g - 0.071 * b + 128.0));
        // U and V scale about 0, not 128: any factor but 1 shifts the hue too.
        y = clampByte((y * ys) >> 7);
        u = clampByte((u * us) >> 7);
        v = clampByte((v * vs) >> 7);
        // Factors of 128 keep y, u and v but not the exact colour: white has y = 235, so yd is
        // only 254.9. The 16 offset was scaled along with y, so with ys = 255 black's 16 becomes
        // 31 and yd 17.5.
        const double yd = (y - 16) * 1.164;
        c.red = truncClamp(yd + 1.596 * (v - 128));
        c.green = truncClamp(yd - 0.813 * (v - 128) - 0.391 * (u - 128));
        c.blue = truncClamp(yd + 2.018 * (u - 128));
    }
}

void invert(Palette& palette) {
    for (Color& c : palette) {
        c.red = static_cast<uint8_t>(255 - c.red);
        c.green = static_cast<uint8_t>(255 - c.green);
        c.blue = static_cast<uint8_t>(255 - c.blue);
    }
}

void brightnessContrast(Palette& palette, uint8_t brightness, uint8_t contrast) {
    const int offset = brightness - 128;
    // The two branches meet at factor 1 for contrast 128. Below it the factor falls linearly to 0,
    // which turns every entry mid-grey; above it the growth is quadratic, 5.096 at 192 and 17.129
    // at 255.
    const float factor = contrast < 128 ? static_cast<float>(contrast) / 128.0f
                                        : static_cast<float>(1.0 + (contrast - 128) * (contrast - 128) * 0.001);
    auto adjust = [&](uint8_t x) {
        // Contrast pivots on 128 after the brightness shift. With x = 100, brightness 148 and
        // contrast 64 this is (100 + 20 - 128) * 0.5 + 128 = 124.
        return truncClamp(static_cast<float>(x + offset - 128) * factor + 128.0f);
    };
    for (Color& c : palette) {
        c.red = adjust(c.red);
        c.green = adjust(c.green);
        c.blue = adjust(c.blue);
    }
}

}  // namespace vesk
