// The layer compositor: 22 blend modes and an opacity mix that divides by 256.
#pragma once

#include "texgen/image.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vesk {

enum class BlendMode : uint8_t {
    Normal, Add, Subtract, Multiply, Screen, Darken, Lighten, Difference, Negation, Exclusion, Overlay,
    HardLight, Dodge, Burn, InverseDodge, InverseBurn, Reflect, ProductDodge, SquareBurn, InverseSquareBurn,
    LinearLight, Xor,
};
constexpr int blendModeCount = 22;  // modes from 22 up leave the destination untouched

// The blend result r for destination channel d and source channel s (both 0..255), before the
// opacity mix. `mode` must be below blendModeCount. Divisions truncate toward zero.
constexpr int blendResult(int mode, int d, int s) {
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    switch (mode) {
        case 0: return s;
        case 1: return clamp(d + s);
        case 2: return clamp(d - s);
        case 3: return (d * s) >> 8;
        case 4: return 255 - (((255 - d) * (255 - s)) >> 8);
        case 5: return std::min(d, s);
        case 6: return std::max(d, s);
        case 7: return d > s ? d - s : s - d;
        case 8: { const int e = 255 - s - d; return clamp(255 - (e < 0 ? -e : e)); }
        case 9: return clamp(d + s - 2 * d * s);
        case 10: return d < 128 ? clamp((s * d) >> 7) : clamp(255 - (((255 - s) * (255 - d)) >> 7));
        case 11: return s < 128 ? clamp((s * d) >> 7) : clamp(255 - (((255 - s) * (255 - d)) >> 7));
        case 12: return s < 255 ? clamp(d * 256 / (255 - s)) : 255;
        case 13: return s > 0 ? clamp((d - 255) * 256 / s + 255) : 0;
        case 14: return d < 255 ? clamp(s * 256 / (255 - d)) : 255;
        case 15: return d > 0 ? clamp((s - 255) * 256 / d + 255) : 0;
        case 16: return s < 255 ? clamp(d * d / (255 - s)) : 255;
        case 17: return d < 255 ? clamp(s * d / (255 - d)) : 255;
        case 18: return s > 0 ? clamp(255 - (255 - d) * (255 - d) / s) : 0;
        case 19: return d > 0 ? clamp(255 - (255 - s) * (255 - s) / d) : 0;
        case 20: return clamp(d + 2 * s - 256);
        default: return d ^ s;  // 21
    }
}

// The opacity mix: divides by 256, so amount 255 stores a result of 255 as 254. With the result,
// d and the amount all in 0..255 the sum is at most 255 * 255, so the clamp to 0..255 that the mix
// calls for never acts and the arithmetic fits 16 bits.
constexpr uint8_t mixChannel(int result, int d, int amount) {
    return static_cast<uint8_t>(static_cast<uint16_t>(result * amount + d * (255 - amount)) >> 8);
}

// Blends `source` onto `destination` (same size) channel by channel with `mode` and `amount`.
// Modes above 21 leave the destination bit for bit unchanged; so does a size mismatch.
void composite(const ColorImage& source, uint8_t mode, uint8_t amount, ColorImage& destination);

}  // namespace vesk
