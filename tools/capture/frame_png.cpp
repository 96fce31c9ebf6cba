// A frame as an 8-bit RGB PNG, written by hand: signature, IHDR, the image data in IDAT chunks,
// IEND. The rows are filtered sixteen bytes at a time (png_row_filter) with libpng's choice of
// filter; the image data is then deflated in one call by libdeflate at a low level, which on the
// show's frames is faster than zlib's level 1 and makes files of about the same size
// (bench/capture/png_deflate_compare). The pixels are what libpng would have written; the bytes are
// not (frame_png_test decodes both).
#include "tools/capture/frame_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vesk::capture {
namespace {

// libdeflate's level for the frames: they are many and large, so speed comes first.
constexpr int kDeflateLevel = 1;
// The largest IDAT chunk written; a frame's image data is cut into chunks of this size.
constexpr size_t kIdatBytes = size_t(1) << 20;

void putBigEndian32(uint8_t* out, uint32_t v) {
    out[0] = uint8_t(v >> 24);
    out[1] = uint8_t(v >> 16);
    out[2] = uint8_t(v >> 8);
    out[3] = uint8_t(v);
}

void putBigEndian32(std::vector<uint8_t>* out, uint32_t v) {
    uint8_t bytes[4];
    putBigEndian32(bytes, v);
    out->insert(out->end(), bytes, bytes + 4);
}

void putChunk(std::vector<uint8_t>* out, const char type[4], const uint8_t* data, size_t size) {
    putBigEndian32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out->size();
    out->insert(out->end(), type, type + 4);
    if (size > 0) out->insert(out->end(), data, data + size);
    putBigEndian32(out, libdeflate_crc32(0, out->data() + typeAt, 4 + size));
}

}  // namespace

void PngFrameFilter::filter(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>* imageData) {
    const size_t rowBytes = static_cast<size_t>(width) * kRgbBytesPerPixel;
    imageData->resize((rowBytes + 1) * static_cast<size_t>(height));
    for (std::vector<uint8_t>& row : rows_) row.assign(kRgbBytesPerPixel + rowBytes, 0);
    const PngFilterSet filters = pngFiltersFor(width, height);
    uint8_t* out = imageData->data();
    for (int y = 0; y < height; ++y) {
        uint8_t* row = rows_[y & 1].data() + kRgbBytesPerPixel;
        const uint8_t* prev = rows_[(y + 1) & 1].data() + kRgbBytesPerPixel;  // still zero for the top row
        const uint8_t* source = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];  // GL's rows: bottom first
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = source[x * 4 + 0];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 2];
        }
        const std::vector<uint8_t>& filtered = filterPngRow(row, prev, rowBytes, filters, &candidates_);
        std::memcpy(out, filtered.data(), filtered.size());
        out += filtered.size();
    }
}

FramePngEncoder::FramePngEncoder() : compressor_(libdeflate_alloc_compressor(kDeflateLevel), libdeflate_free_compressor) {}
FramePngEncoder::~FramePngEncoder() = default;

bool FramePngEncoder::encode(const std::vector<uint8_t>& rgba, int width, int height) {
    if (!compressor_) return false;
    filter_.filter(rgba, width, height, &imageData_);
    compressed_.resize(libdeflate_zlib_compress_bound(compressor_.get(), imageData_.size()));
    const size_t compressedBytes = libdeflate_zlib_compress(compressor_.get(), imageData_.data(), imageData_.size(),
                                                            compressed_.data(), compressed_.size());
    if (compressedBytes == 0) return false;  // cannot happen with the bound's room

    png_.clear();
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png_.insert(png_.end(), signature, signature + 8);
    uint8_t header[13];
    putBigEndian32(header, static_cast<uint32_t>(width));
    putBigEndian32(header + 4, static_cast<uint32_t>(height));
    const uint8_t format[5] = {8, 2, 0, 0, 0};  // 8-bit RGB, deflate, adaptive filters, no interlace
    std::memcpy(header + 8, format, 5);
    putChunk(&png_, "IHDR", header, sizeof header);
    for (size_t at = 0; at < compressedBytes; at += kIdatBytes)
        putChunk(&png_, "IDAT", compressed_.data() + at, std::min(kIdatBytes, compressedBytes - at));
    putChunk(&png_, "IEND", nullptr, 0);
    return true;
}

bool FramePngEncoder::write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (!encode(rgba, width, height)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    if (std::fwrite(png_.data(), 1, png_.size(), file.get()) != png_.size()) return false;
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

bool writeFramePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    FramePngEncoder encoder;
    return encoder.write(path, rgba, width, height);
}

std::string framePath(const std::string& dir, int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
    return dir + "/" + name;
}

}  // namespace vesk::capture
