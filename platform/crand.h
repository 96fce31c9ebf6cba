// The C-library-style generator: srand/rand semantics, results 0..32767, one state per thread.
// Our own, so every platform draws the same numbers; the C library's rand() is never called.
#pragma once

#include <cstdint>

namespace vesk {

inline uint32_t& crandState() {
    thread_local uint32_t state = 1;  // rand() before any srand() behaves as srand(1)
    return state;
}

inline void csrand(uint32_t seed) { crandState() = seed; }

// The linear congruential step of the Windows C run time, the presentation's own target.
inline int crand() {
    uint32_t& state = crandState();
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}

}  // namespace vesk
