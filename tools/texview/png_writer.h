// Writing RGBA pixel words (low byte red) as raw bytes and as opaque PNGs.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::texview {

// width * height * 4 bytes: R, G, B, A per pixel, row 0 first. False when the file cannot be written.
bool writeRaw(const std::string& path, const uint32_t* pixels, int width, int height);

// An 8-bit RGBA PNG with alpha forced to 255. False when the file cannot be written.
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace vesk::texview
