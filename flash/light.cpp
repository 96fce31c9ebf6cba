#include "flash/light.h"

#include "flash/flash_thresholds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

uint8_t srgb8ByFormula(float linear) {
    const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(encoded * 255.0));
}

namespace {

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// The gentle pass encodes three components of every held pixel, and pow was a sixth of the
// limiter's time.
Srgb8Encoder::Srgb8Encoder() {
    const uint32_t one = bitsOf(1.0f);
    firstOf[0] = 0.0f;
    for (int k = 1; k <= 255; ++k) {
        uint32_t low = 0, high = one;  // formula(high) >= k, as formula(1) == 255
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (srgb8ByFormula(floatOf(middle)) >= k)
                high = middle;
            else
                low = middle + 1;
        }
        firstOf[static_cast<size_t>(k)] = floatOf(low);
    }
    firstOf[256] = std::numeric_limits<float>::infinity();
    stepAtBucket.resize((one >> kBucketShift) + 1);
    int k = 0;
    for (uint32_t bucket = 0; bucket < stepAtBucket.size(); ++bucket) {
        const float first = floatOf(bucket << kBucketShift);
        while (first >= firstOf[static_cast<size_t>(k) + 1]) ++k;
        stepAtBucket[bucket] = static_cast<uint8_t>(k);
    }
}

const Srgb8Encoder& srgb8Encoder() {
    static const Srgb8Encoder encoder;
    return encoder;
}

uint8_t srgb8FromLinear(float linear) { return srgb8Encoder().encode(linear); }

bool isSaturatedRed(const LinearRgb& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r >= kSaturatedRedShare * sum;
}

}  // namespace vesk::flash
