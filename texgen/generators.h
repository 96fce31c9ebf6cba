// Map generators: random byte field, cubic value noise, its fractal sum, sine plasma and spots.
// Randomness comes only from the texture generator's own linear congruential generator, seeded
// by the operands, so every run produces the same maps.
#pragma once

#include "texgen/image.h"

#include <cstddef>
#include <cstdint>

namespace vesk {

// s <- s * 214013 + 2531011 (mod 2^32).
struct TextureRandom {
    uint32_t state = 0;
    void advance() { state = state * 214013u + 2531011u; }
    uint8_t nextByte() {
        advance();
        return static_cast<uint8_t>(state >> 16);
    }
    uint32_t next15() {
        advance();
        return (state >> 16) & 0x7FFFu;
    }
    // The next `count` random bytes in draw order, leaving the state as `count` calls of
    // nextByte would.
    void nextBytes(uint8_t* out, size_t count);
};

// One cubic segment through p1 (t = 0) and p2 (t = 1), held in 32-bit floats.
struct CubicSegment {
    float a0, a1, a2, a3, stepT;
    CubicSegment(float p0, float p1, float p2, float p3, int steps);
    // Clamped to 0..255 and truncated.
    uint8_t valueAt(int step) const;
};

void noise(ByteMap& map, uint8_t seed);
void sinePlasma(ByteMap& map, uint8_t a, uint8_t b, uint8_t c, uint8_t d);
void valueNoise(ByteMap& map, uint32_t seed, uint8_t kx, uint8_t ky);
void fractalNoise(ByteMap& map, uint8_t seed);
void spots(ByteMap& map, uint8_t seed, uint8_t count, uint8_t size);

}  // namespace vesk
