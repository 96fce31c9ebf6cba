// Writing a frame read back from GL as an opaque PNG, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::capture {

// `rgba` holds width x height pixels, bottom row first (as glReadPixels gives them); the PNG is
// 8-bit RGB with the rows turned the right way up. False when the file cannot be written.
bool writeFramePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// "DIR/frame_000042.png".
std::string framePath(const std::string& dir, int64_t frame);

}  // namespace vesk::capture
