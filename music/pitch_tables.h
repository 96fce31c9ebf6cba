// The music's transcendental results as integers (pitch_tables.cpp, written by
// tools/pitch-tables/pitch_tables.py): pow and sin are rounded differently by different C libraries,
// and a truncated pitch that moves by one moves a voice's step with it.
#pragma once

#include <cstdint>

namespace vesk {

// 8363 x 2^(n / 768) Hz, truncated, for n = 4608 - period + delta from LINEAR_HZ_FIRST to
// LINEAR_HZ_LAST; below that range the frequency is 0, above it saturated.
constexpr int32_t LINEAR_HZ_FIRST = -10006;
constexpr int32_t LINEAR_HZ_LAST = 7981;
extern const int32_t LINEAR_HZ[LINEAR_HZ_LAST - LINEAR_HZ_FIRST + 1];

// 13.375 x 2^((132 - k) / 12), truncated, for note k from AMIGA_BASE_FIRST to AMIGA_BASE_LAST: a
// byte-sized note, up to 15 semitones of arpeggio and a neighbour either side.
constexpr int32_t AMIGA_BASE_FIRST = -1;
constexpr int32_t AMIGA_BASE_LAST = 272;
extern const int32_t AMIGA_BASE_PERIOD[AMIGA_BASE_LAST - AMIGA_BASE_FIRST + 1];

// |sin(position x 2 x 0.049087375)| x 256, truncated, for position -128..127 at index position + 128.
extern const int16_t VIBRATO_SINE[256];
// sin(q x 0.024543688) x 64, truncated, for q 0..255.
extern const int8_t AUTO_VIBRATO_SINE[256];

}  // namespace vesk
