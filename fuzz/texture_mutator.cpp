// The texture target's mutator: libFuzzer's own mutations, except that a mutation leaving the size
// byte at 0 (the presentation's 256 x 256 layers) is moved to a small size 255 times in 256. A run at
// 256 costs a few hundred runs at 8 or 16, and inputs at that size stay in the corpus once they find
// anything, so without this most of a long run went into a few large programs. The seeds and past
// findings at 256 are still run as they are.
#include <cstddef>
#include <cstdint>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (size > 0 && data[0] == 0 && seed % 256 != 0) data[0] = static_cast<uint8_t>(1 + seed % 3);
    return size;
}
