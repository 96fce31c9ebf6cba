#!/usr/bin/python3
"""Writes music/pitch_tables.cpp: the music's few transcendental results as integers.

The player needs pow and sin only at integer arguments, and only the truncated results. C libraries
round pow and sin differently in the last bit, which is enough to move a truncated frequency by one
Hz and a voice's step with it; kept as numbers, every target plays the same samples. The numbers are
this machine's C library's (CPython's math.pow and math.sin call it), the reference the native build
has always played; tests/music/pitch_tables_test.cpp holds the tables to the formulas on Linux.

    tools/pitch-tables/pitch_tables.py > music/pitch_tables.cpp"""
import math
import struct


def single(x):
    """x rounded to single precision, as a float constant in the player is."""
    return struct.unpack("f", struct.pack("f", x))[0]


INV_TWELVE = single(1.0 / 12.0)
INV_PERIODS_PER_OCTAVE = single(1.0 / 768.0)
MAX_HZ = 255 * 44100

# Linear frequency: 8363 x 2^(n / 768) Hz for the period offset n = 4608 - period + delta.
# Below LINEAR_FIRST it truncates to 0, from LINEAR_LAST + 1 on it saturates at MAX_HZ.
def linear_hz(n):
    hz = 8363.0 * math.pow(2.0, float(n) * INV_PERIODS_PER_OCTAVE)
    if not hz < MAX_HZ:
        return MAX_HZ
    return 0 if hz < 0 else int(hz)


LINEAR_FIRST = -10006
LINEAR_LAST = 7981
assert linear_hz(LINEAR_FIRST - 1) == 0 and linear_hz(LINEAR_FIRST) > 0
assert linear_hz(LINEAR_LAST) < MAX_HZ and linear_hz(LINEAR_LAST + 1) == MAX_HZ

# Amiga base period of note k (a byte-sized note plus at most 15 semitones of arpeggio, +- 1).
AMIGA_FIRST, AMIGA_LAST = -1, 272


def amiga_base(k):
    return int(13.375 * math.pow(2.0, (132 - k) * INV_TWELVE))


def vibrato_sine(position):
    return int(math.fabs(math.sin(position * 2 * 0.049087375) * 256))


def auto_vibrato_sine(q):
    return int(math.sin(q * 0.024543688) * 64)


def rows(values, per_line=12):
    text = [str(v) for v in values]
    return "\n".join("    " + ", ".join(text[i:i + per_line]) + "," for i in range(0, len(text), per_line))


def main():
    linear = [linear_hz(n) for n in range(LINEAR_FIRST, LINEAR_LAST + 1)]
    amiga = [amiga_base(k) for k in range(AMIGA_FIRST, AMIGA_LAST + 1)]
    vibrato = [vibrato_sine(p) for p in range(-128, 128)]
    auto = [auto_vibrato_sine(q) for q in range(256)]
    print(f"""// Written by tools/pitch-tables/pitch_tables.py; do not edit. The music's pow and sin results as
// the player truncates them, so that every target's C library gives the same pitches.
#include "music/pitch_tables.h"

namespace vesk {{

static_assert(LINEAR_HZ_FIRST == {LINEAR_FIRST} && LINEAR_HZ_LAST == {LINEAR_LAST}, "the generator's range");
static_assert(AMIGA_BASE_FIRST == {AMIGA_FIRST} && AMIGA_BASE_LAST == {AMIGA_LAST}, "the generator's range");

const int32_t LINEAR_HZ[{len(linear)}] = {{
{rows(linear)}
}};

const int32_t AMIGA_BASE_PERIOD[{len(amiga)}] = {{
{rows(amiga)}
}};

const int16_t VIBRATO_SINE[256] = {{
{rows(vibrato, 16)}
}};

const int8_t AUTO_VIBRATO_SINE[256] = {{
{rows(auto, 16)}
}};

}}  // namespace vesk""")


if __name__ == "__main__":
    main()
