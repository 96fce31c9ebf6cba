// Glow, banded disc and ring: each pixel from its integer offsets to a centre, with the distance
// truncated toward zero.
#include "texgen/base_textures.h"

#include "platform/memory.h"

#include <cmath>

namespace vesk {

namespace {

// Draws three 128 x 128 sprites on the CPU and wraps each one in a Texture. Each picture is a
// function from column and row to a pixel word, which drawEach runs over the whole buffer. The
// wrap helper supplies a temporary buffer for one drawer, and computeBaseTextures calls it once
// per picture.
int truncatedDistance(int x, int y) { return static_cast<int>(std::sqrt(static_cast<double>(x * x + y * y))); }

template <typename PixelOf>
void drawEach(uint32_t* pixels, PixelOf pixelOf) {
    for (int r = 0; r < baseTextureSize; ++r) {
        for (int c = 0; c < baseTextureSize; ++c) pixels[r * baseTextureSize + c] = pixelOf(c, r);
    }
}

std::unique_ptr<Texture> wrap(void (*draw)(uint32_t*)) {
    auto* scratch = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * baseTextureSize * baseTextureSize));
    // A failed allocation yields a default-constructed Texture, not a null pointer.
    if (scratch == nullptr) return std::make_unique<Texture>();
    draw(scratch);
    auto texture = std::make_unique<Texture>(baseTextureSize, baseTextureSize, scratch);
    memFree(scratch);
    return texture;
}

}  // namespace

void drawGlow(uint32_t* pixels) {
    drawEach(pixels, [](int c, int r) {
        const int x = c - 64;
        const int y = r - 64;
        // The + 1 keeps the centre from dividing by zero. The value is 255 up to squared distance
        // 46 and drops to 0 from 400 on, where 12000 / 401 gives 29.
        uint32_t g = static_cast<uint32_t>(12000 / (x * x + y * y + 1));
        if (g > 255) g = 255;
        if (g < 30) g = 0;
        return g * 0x01010101u;
    });
}

void drawBandedDisc(uint32_t* pixels) {
    drawEach(pixels, [](int c, int r) {
        // Only pixel (0, 0) reaches distance 90, so it alone wraps to 0 and takes the centre's
        // colour.
        const int m = truncatedDistance(c - 64, r - 64) % 90;
        if (m < 5) return 0x66CCCCCCu;
        if (m < 20) return 0x55999999u;
        if (m < 30) return 0x44777777u;
        if (m < 40) return 0x33555555u;
        if (m < 50) return 0x22333333u;
        if (m < 60) return 0x11222221u;
        return 0u;
    });
}

void drawRing(uint32_t* pixels) {
    drawEach(pixels, [](int c, int r) {
        // Centred on (96, 96), the outer radius 31 ends exactly at the last column and row, 127.
        const int d = truncatedDistance(c - 96, r - 96);
        if (d <= 16) return 0u;
        if (d <= 21) return 0x11222221u;
        if (d <= 26) return 0x66CCCCCCu;
        if (d <= 31) return 0x11222221u;
        return 0u;
    });
}

BaseTextures computeBaseTextures() {
    BaseTextures textures;
    textures.glow = wrap(drawGlow);
    textures.bandedDisc = wrap(drawBandedDisc);
    textures.ring = wrap(drawRing);
    return textures;
}

}  // namespace vesk
