// The mipmap chain gluBuild2DMipmaps uploads, computed on the CPU: each level averages 2x2 texels of the
// one above (2x1 once a side is down to one texel), rounded to nearest, down to 1x1.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::webgl {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows padded to four bytes, the default unpack alignment
};

// Rows of `pixels` are padded to four bytes. Returns the levels below the base one (level 1 first).
std::vector<MipLevel> boxFilterMipmaps(const uint8_t* pixels, int width, int height, int components);

int paddedRowBytes(int width, int components);

}  // namespace vesk::webgl
