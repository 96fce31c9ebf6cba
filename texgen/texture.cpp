// Texture construction and allocation; the pixel blocks come from the presentation's heap.
#include "texgen/texture.h"

#include "platform/memory.h"

#include <algorithm>
#include <cstring>

namespace vesk {

namespace {

uint32_t* allocatePixels(int32_t width, int32_t height) {
    // Negative sizes count as 0, and widening before the multiplication keeps the product out of
    // 32-bit arithmetic.
    const size_t count = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    return static_cast<uint32_t*>(memAlloc(count * sizeof(uint32_t)));
}

}  // namespace

Texture::Texture(int32_t width, int32_t height, const uint32_t* source)
    : width(width), height(height), pixels(allocatePixels(width, height)) {
    if (pixels != nullptr && source != nullptr) {
        std::memcpy(pixels, source, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t));
    }
}

Texture::Texture(int32_t width, int32_t height) : width(width), height(height) {
    pixels = allocatePixels(width, height);
    if (pixels != nullptr) std::fill_n(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), opaqueBlack);
}

// Frees only the main memory block; the GL texture named by glName is not deleted.
Texture::~Texture() { memFree(pixels); }

void Texture::allocate(int32_t newWidth, int32_t newHeight) {
    // The size is tested as well as the pointer, so a texture that was given a size but got no
    // pixels is not tried again by a later call.
    if (pixels != nullptr || width != 0 || height != 0) return;
    width = newWidth;
    height = newHeight;
    pixels = allocatePixels(width, height);
    if (pixels != nullptr) std::fill_n(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), opaqueBlack);
}

}  // namespace vesk
