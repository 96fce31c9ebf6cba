// Period formulas. The float constants are kept single precision on purpose (the results are
// truncated, so the last bits decide between neighbours); pinned by the C-4 tests of both tables.
#include "music/periods.h"

#include "music/pitch_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vesk {

namespace {

constexpr float LINEAR_C4_PERIOD = 4608.0f;
constexpr float INV_TWELVE = 1.0f / 12.0f;
constexpr int32_t AMIGA_CLOCK = 14317056;

// The highest frequency handed to a voice: a step of 255 samples per output frame, the most the
// mixer's step format carries in its integer part. Real notes stay far below it; a portamento
// without end reaches it and stays there.
constexpr int32_t MAX_HZ = 255 * 44100;

}  // namespace

int32_t linearPeriod(int32_t realNote, int32_t finetune) { return 7680 - realNote * 64 - finetune / 2; }

// From the table where the player's notes fall; the formula itself (this C library's rounding) for
// notes no player call reaches.
int32_t amigaBasePeriod(int32_t k) {
    if (k >= AMIGA_BASE_FIRST && k <= AMIGA_BASE_LAST) return AMIGA_BASE_PERIOD[k - AMIGA_BASE_FIRST];
    return static_cast<int32_t>(13.375 * std::pow(2.0, (132 - k) * static_cast<double>(INV_TWELVE)));
}

int32_t amigaPeriod(int32_t realNote, int32_t finetune) {
    const int32_t p = amigaBasePeriod(realNote);
    if (finetune >= 0 || realNote == 0) return p + (finetune * (p - amigaBasePeriod(realNote + 1))) / -128;
    return p + ((p - amigaBasePeriod(realNote - 1)) * -finetune) / -128;
}

// 8363 x 2^((4608 - period + delta) x (1 / 768 in single precision)), truncated: a table lookup by
// the integer offset, since outside the table the result is 0 or saturated.
int32_t linearFrequency(int32_t period, int32_t periodDelta) {
    const int64_t offset = int64_t{static_cast<int32_t>(LINEAR_C4_PERIOD)} - period + periodDelta;
    if (offset < LINEAR_HZ_FIRST) return 0;
    if (offset > LINEAR_HZ_LAST) return MAX_HZ;
    return LINEAR_HZ[offset - LINEAR_HZ_FIRST];
}

int32_t amigaFrequency(int32_t period, int32_t periodDelta) {
    // The caller never passes a zero sum (the period update is dropped then); a negative one gives a
    // negative frequency, which the voice raises to its floor.
    const int64_t divisor = int64_t{period} + periodDelta;
    if (divisor == 0) return MAX_HZ;
    return static_cast<int32_t>(std::min<int64_t>(AMIGA_CLOCK / divisor, MAX_HZ));
}

}  // namespace vesk
