// Box-filtered mipmap levels of an 8-bit texture.
#include "platform/web/gl/mipmaps.h"

#include <algorithm>

namespace vesk::webgl {

// Halves an image again and again until it is 1x1, averaging each new level from the one before it
// rather than from the base. Rows are stepped by their padded length, so 5 texels of 3 bytes take
// 16 bytes, not 15. A base of 1x1 gives an empty list.
int paddedRowBytes(int width, int components) { return (width * components + 3) / 4 * 4; }

std::vector<MipLevel> boxFilterMipmaps(const uint8_t* pixels, int width, int height, int components) {
    std::vector<MipLevel> levels;
    const uint8_t* source = pixels;
    int sourceWidth = width, sourceHeight = height;
    while (sourceWidth > 1 || sourceHeight > 1) {
        MipLevel level;
        level.width = std::max(1, sourceWidth / 2);
        level.height = std::max(1, sourceHeight / 2);
        const int sourceRow = paddedRowBytes(sourceWidth, components);
        const int row = paddedRowBytes(level.width, components);
        level.pixels.assign(size_t(row) * size_t(level.height), 0);
        const int stepX = sourceWidth > 1 ? 1 : 0;  // a side of one texel is not halved
        const int stepY = sourceHeight > 1 ? 1 : 0;
        for (int y = 0; y < level.height; ++y) {
            // An odd side loses its last texel: 5 rows make 2, read from rows 0 to 3.
            const uint8_t* top = source + size_t(y * (1 + stepY)) * size_t(sourceRow);
            const uint8_t* bottom = top + size_t(stepY) * size_t(sourceRow);
            for (int x = 0; x < level.width; ++x) {
                const int left = x * (1 + stepX) * components;
                const int right = left + stepX * components;
                for (int c = 0; c < components; ++c) {
                    int sum = top[left + c];
                    int samples = 1;
                    if (stepX) sum += top[right + c], ++samples;
                    if (stepY) sum += bottom[left + c], ++samples;
                    if (stepX && stepY) sum += bottom[right + c], ++samples;
                    // Adding half the sample count rounds to nearest: a sum of 10 over 4 samples
                    // gives 12 / 4 = 3.
                    level.pixels[size_t(y) * size_t(row) + size_t(x * components + c)] =
                        uint8_t((sum + samples / 2) / samples);
                }
            }
        }
        levels.push_back(std::move(level));
        // Must follow the push_back, since the pixels have been moved out of level and now belong
        // to the list.
        source = levels.back().pixels.data();
        sourceWidth = levels.back().width;
        sourceHeight = levels.back().height;
    }
    return levels;
}

}  // namespace vesk::webgl
