// Raw and PNG output through libpng's simplified writer.
#include "tools/texview/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace vesk::texview {

namespace {

// Converts 32-bit pixel words to R, G, B, A bytes and hands the buffer to a plain file or to
// libpng. Shifts pick the bytes, so the order is the same on any host. Both writers share the
// conversion and differ in alpha: the word 0x80402010 gives 10 20 40 80 in raw output and 10 20 40
// FF in a PNG.
std::vector<uint8_t> rgbaBytes(const uint32_t* pixels, int width, int height, bool opaque) {
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < bytes.size() / 4; ++i) {
        const uint32_t word = pixels[i];
        bytes[i * 4 + 0] = static_cast<uint8_t>(word);
        bytes[i * 4 + 1] = static_cast<uint8_t>(word >> 8);
        bytes[i * 4 + 2] = static_cast<uint8_t>(word >> 16);
        bytes[i * 4 + 3] = opaque ? 255 : static_cast<uint8_t>(word >> 24);
    }
    return bytes;
}

}  // namespace

bool writeRaw(const std::string& path, const uint32_t* pixels, int width, int height) {
    const std::vector<uint8_t> bytes = rgbaBytes(pixels, width, height, false);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that it runs even after a short write.
    return std::fclose(file) == 0 && written;
}

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    const std::vector<uint8_t> bytes = rgbaBytes(pixels, width, height, true);
    png_image image;
    // libpng's simplified API expects a zeroed control structure before its version and size are
    // set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace vesk::texview
