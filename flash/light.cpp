#include "flash/light.h"

#include "flash/flash_thresholds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vesk::flash {
namespace {

std::array<float, 256> makeLinearTable() {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) {
        const double c = i / 255.0;
        table[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return table;
}

}  // namespace

const std::array<float, 256> kSrgb8ToLinear = makeLinearTable();

uint8_t srgb8FromLinear(float linear) {
    const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(encoded * 255.0));
}

float redMeasure(const LinearRgb& c) {
    const float excess = c.r - c.g - c.b;
    return excess > 0 ? kRedMeasureScale * excess : 0.0f;
}

bool isSaturatedRed(const LinearRgb& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r >= kSaturatedRedShare * sum;
}

}  // namespace vesk::flash
