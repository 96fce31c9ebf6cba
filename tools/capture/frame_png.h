// Writing a frame read back from GL as an opaque 8-bit RGB PNG, top row first, with the bytes libpng
// writes at compression level 1 and its default filters.
#pragma once

#include "tools/capture/png_row_filter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vesk::capture {

// One encoder per thread: it keeps its deflate stream and buffers from frame to frame, so a frame
// costs no allocation once the first of its size is done.
class FramePngEncoder {
public:
    FramePngEncoder();
    ~FramePngEncoder();
    FramePngEncoder(const FramePngEncoder&) = delete;
    FramePngEncoder& operator=(const FramePngEncoder&) = delete;

    // `rgba` holds width x height pixels, bottom row first (as glReadPixels gives them). The whole
    // file goes into `png()`. False only when zlib fails.
    bool encode(const std::vector<uint8_t>& rgba, int width, int height);
    const std::vector<uint8_t>& png() const { return png_; }

    // encode, then the file at `path`. False when it cannot be written.
    bool write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

private:
    struct Deflater;
    std::unique_ptr<Deflater> deflater_;
    std::vector<uint8_t> png_;
    std::vector<uint8_t> rows_[2];  // this RGB row and the one above, each after a zero pixel
    PngRowCandidates candidates_;
};

// One frame with an encoder of its own, for callers that write few.
bool writeFramePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// "DIR/frame_000042.png".
std::string framePath(const std::string& dir, int64_t frame);

}  // namespace vesk::capture
