// The pitch tables against the formulas they stand for, with this C library's pow and sin: every
// entry, so the native show plays exactly what it played when the formulas were computed at run time.
// Built on Linux only: glibc's rounding is the reference the tables were taken from; other targets
// are held to Linux's output by their renders.
#include <gtest/gtest.h>

#include <cmath>

#include "music/periods.h"
#include "music/pitch_tables.h"

namespace vesk {
namespace {

constexpr int32_t MAX_HZ = 255 * 44100;

int32_t linearHzByFormula(int64_t offset) {
    const double hz = 8363.0 * std::pow(2.0, static_cast<double>(offset) * static_cast<double>(1.0f / 768.0f));
    if (!(hz < MAX_HZ)) return MAX_HZ;
    return hz < 0 ? 0 : static_cast<int32_t>(hz);
}

TEST(PitchTables, EveryLinearFrequencyIsTheFormulasAndTheEdgesSaturate) {
    for (int64_t offset = LINEAR_HZ_FIRST - 2000; offset <= LINEAR_HZ_LAST + 2000; ++offset) {
        // linearFrequency takes the period and its delta; 4608 - period + 0 is the offset.
        const int32_t period = static_cast<int32_t>(4608 - offset);
        ASSERT_EQ(linearFrequency(period, 0), linearHzByFormula(offset)) << "offset " << offset;
        ASSERT_EQ(linearFrequency(period + 100, 100), linearHzByFormula(offset)) << "offset " << offset;
    }
    EXPECT_EQ(linearFrequency(2000000000, 0), 0);
    EXPECT_EQ(linearFrequency(-2000000000, 0), MAX_HZ);
    EXPECT_EQ(linearFrequency(4608, 0), 8363);
}

TEST(PitchTables, EveryAmigaBasePeriodIsTheFormulas) {
    for (int32_t k = AMIGA_BASE_FIRST - 20; k <= AMIGA_BASE_LAST + 20; ++k) {
        const auto byFormula = static_cast<int32_t>(13.375 * std::pow(2.0, (132 - k) * static_cast<double>(1.0f / 12.0f)));
        ASSERT_EQ(amigaBasePeriod(k), byFormula) << "note " << k;
    }
}

TEST(PitchTables, TheVibratoSinesAreTheFormulas) {
    for (int position = -128; position < 128; ++position) {
        ASSERT_EQ(VIBRATO_SINE[position + 128],
                  static_cast<int32_t>(std::fabs(std::sin(position * 2 * 0.049087375) * 256)))
            << "position " << position;
    }
    for (int q = 0; q < 256; ++q)
        ASSERT_EQ(AUTO_VIBRATO_SINE[q], static_cast<int32_t>(std::sin(q * 0.024543688) * 64)) << "q " << q;
}

}  // namespace
}  // namespace vesk
