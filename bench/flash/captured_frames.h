// The frames a capture wrote, DIR/frame_000000.png on, read one by one as RGBA (for the tools that
// take a capture's or the scene lab's pictures).
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk::bench {

struct CapturedFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Frame `index` of `dir` into `frame`; false where there is none (the capture's end).
inline bool readCapturedFrame(const std::string& dir, int index, CapturedFrame* frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06d.png", index);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (dir + name).c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    frame->rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, frame->rgba.data(), 0, nullptr)) return false;
    frame->width = static_cast<int>(image.width);
    frame->height = static_cast<int>(image.height);
    return true;
}

}  // namespace vesk::bench
