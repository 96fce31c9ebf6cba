// Writing a frame read back from GL as an opaque 8-bit RGB PNG, top row first: rows filtered as
// libpng chooses at its defaults, the image data deflated whole by libdeflate.
#pragma once

#include "tools/capture/png_row_filter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct libdeflate_compressor;

namespace vesk::capture {

// A frame's image data before compression: each RGB row, top first, led by its filter type and
// filtered the way png_row_filter picks. Keeps its row buffers from frame to frame.
class PngFrameFilter {
public:
    // `rgba` holds width x height pixels, bottom row first (as glReadPixels gives them).
    void filter(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>* imageData);

private:
    std::vector<uint8_t> rows_[2];  // this RGB row and the one above, each after a zero pixel
    PngRowCandidates candidates_;
};

// One encoder per thread: it keeps its compressor and buffers from frame to frame, so a frame costs
// no allocation once the first of its size is done.
class FramePngEncoder {
public:
    FramePngEncoder();
    ~FramePngEncoder();
    FramePngEncoder(const FramePngEncoder&) = delete;
    FramePngEncoder& operator=(const FramePngEncoder&) = delete;

    // `rgba` holds width x height pixels, bottom row first. The whole file goes into `png()`. False
    // only when the compressor cannot be had.
    bool encode(const std::vector<uint8_t>& rgba, int width, int height);
    const std::vector<uint8_t>& png() const { return png_; }

    // encode, then the file at `path`. False when it cannot be written.
    bool write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

private:
    PngFrameFilter filter_;
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor_;
    std::vector<uint8_t> imageData_, compressed_, png_;
};

// One frame with an encoder of its own, for callers that write few.
bool writeFramePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

// "DIR/frame_000042.png".
std::string framePath(const std::string& dir, int64_t frame);

}  // namespace vesk::capture
