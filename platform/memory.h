// The presentation's heap: zero-filled blocks, kept until the process ends (almost nothing is freed).
#pragma once

#include <cstddef>
#include <cstdlib>

namespace vesk {

// `bytes` zero-filled bytes, or null when the heap refuses.
inline void* memAlloc(size_t bytes) { return std::calloc(1, bytes); }

// Does nothing for null.
inline void memFree(void* block) { std::free(block); }

}  // namespace vesk
