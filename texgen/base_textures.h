// The three 128 x 128 sprite textures computed directly in code: a glow blob, a banded disc and a ring.
#pragma once

#include "texgen/texture.h"

#include <cstdint>
#include <memory>

namespace vesk {

constexpr int baseTextureSize = 128;

// Pixel words of one picture, row 0 first, into a 128 x 128 buffer.
void drawGlow(uint32_t* pixels);
void drawBandedDisc(uint32_t* pixels);
void drawRing(uint32_t* pixels);

struct BaseTextures {
    std::unique_ptr<Texture> glow;
    std::unique_ptr<Texture> bandedDisc;
    std::unique_ptr<Texture> ring;
};

// The three pictures as Textures, not uploaded.
BaseTextures computeBaseTextures();

}  // namespace vesk
