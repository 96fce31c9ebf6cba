// A frame as an 8-bit RGB PNG, written by hand: signature, IHDR, the image data deflated by zlib in
// 8192-byte IDAT chunks, IEND. Every choice below is the one libpng makes at compression level 1
// with its default filters and stream settings, so a frame's file is byte for byte the one libpng
// wrote for it before (frame_png_test pins this against libpng itself). The rows are filtered
// sixteen bytes at a time (png_row_filter), which is where libpng spent a third of the time.
#include "tools/capture/frame_png.h"

#include "tools/capture/png_row_filter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace vesk::capture {
namespace {

constexpr int kCompressionLevel = 1;  // frames are many and large: speed over size
constexpr int kMemoryLevel = 8;
constexpr size_t kIdatBytes = 8192;   // the size of every IDAT chunk but the last
constexpr size_t kSmallImageBytes = 16384;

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
    const uLong crc = crc32(0, out->data() + typeAt, static_cast<uInt>(4 + size));
    putBigEndian32(out, static_cast<uint32_t>(crc));
}

// A small image gets a smaller deflate window: the largest window is halved while the image data
// and deflate's 262-byte look-ahead still fit in half of it.
int windowBitsFor(size_t imageBytes) {
    int windowBits = 15;
    if (imageBytes <= kSmallImageBytes) {
        size_t halfWindow = size_t(1) << (windowBits - 1);
        while (imageBytes + 262 <= halfWindow) {
            halfWindow >>= 1;
            --windowBits;
        }
    }
    return windowBits;
}

// The first chunk's stream header then names the smallest window that holds the whole image data
// (which may be smaller than the one deflate ran with), its check bits made good again.
void narrowStreamHeader(uint8_t* header, size_t imageBytes) {
    if (imageBytes > kSmallImageBytes) return;
    unsigned cmf = header[0];
    if ((cmf & 0x0f) != 8 || (cmf & 0xf0) > 0x70) return;
    unsigned cinfo = cmf >> 4;
    unsigned halfWindow = 1u << (cinfo + 7);
    if (imageBytes > halfWindow) return;
    do {
        halfWindow >>= 1;
        --cinfo;
    } while (cinfo > 0 && imageBytes <= halfWindow);
    cmf = (cmf & 0x0f) | (cinfo << 4);
    unsigned flg = header[1] & 0xe0;
    flg += 0x1f - ((cmf << 8) + flg) % 0x1f;
    header[0] = static_cast<uint8_t>(cmf);
    header[1] = static_cast<uint8_t>(flg);
}

}  // namespace

// The deflate stream, cut into IDAT chunks as it comes out. Reset, not rebuilt, for each frame of
// the size it was made for: a reset stream deflates exactly as a new one.
struct FramePngEncoder::Deflater {
    ~Deflater() {
        if (ready) deflateEnd(&stream);
    }

    bool begin(std::vector<uint8_t>* out, size_t imageBytesOfFrame) {
        const int windowBits = windowBitsFor(imageBytesOfFrame);
        if (ready && windowBits != streamWindowBits) {
            deflateEnd(&stream);
            ready = false;
        }
        if (ready) {
            if (deflateReset(&stream) != Z_OK) return false;
        } else {
            std::memset(&stream, 0, sizeof stream);
            if (deflateInit2(&stream, kCompressionLevel, Z_DEFLATED, windowBits, kMemoryLevel, Z_FILTERED) != Z_OK)
                return false;
            ready = true;
            streamWindowBits = windowBits;
        }
        png = out;
        imageBytes = imageBytesOfFrame;
        first = true;
        stream.next_out = buffer;
        stream.avail_out = kIdatBytes;
        return true;
    }

    bool add(const uint8_t* data, size_t size) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        while (stream.avail_in > 0) {
            if (deflate(&stream, Z_NO_FLUSH) != Z_OK) return false;
            if (stream.avail_out == 0) emit(kIdatBytes);
        }
        return true;
    }

    bool finish() {
        for (;;) {
            const int result = deflate(&stream, Z_FINISH);
            if (result != Z_OK && result != Z_STREAM_END) return false;
            if (stream.avail_out == 0) emit(kIdatBytes);
            if (result == Z_STREAM_END) break;
        }
        if (stream.avail_out < kIdatBytes) emit(kIdatBytes - stream.avail_out);
        return true;
    }

    void emit(size_t size) {
        if (first) narrowStreamHeader(buffer, imageBytes);
        first = false;
        putChunk(png, "IDAT", buffer, size);
        stream.next_out = buffer;
        stream.avail_out = kIdatBytes;
    }

    z_stream stream;
    bool ready = false;
    int streamWindowBits = 0;
    std::vector<uint8_t>* png = nullptr;
    size_t imageBytes = 0;
    bool first = true;
    uint8_t buffer[kIdatBytes];
};

FramePngEncoder::FramePngEncoder() : deflater_(std::make_unique<Deflater>()) {}
FramePngEncoder::~FramePngEncoder() = default;

bool FramePngEncoder::encode(const std::vector<uint8_t>& rgba, int width, int height) {
    png_.clear();
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png_.insert(png_.end(), signature, signature + 8);
    uint8_t header[13];
    putBigEndian32(header, static_cast<uint32_t>(width));
    putBigEndian32(header + 4, static_cast<uint32_t>(height));
    const uint8_t format[5] = {8, 2, 0, 0, 0};  // 8-bit RGB, deflate, adaptive filters, no interlace
    std::memcpy(header + 8, format, 5);
    putChunk(&png_, "IHDR", header, sizeof header);

    const size_t rowBytes = static_cast<size_t>(width) * kRgbBytesPerPixel;
    if (!deflater_->begin(&png_, (rowBytes + 1) * static_cast<size_t>(height))) return false;
    for (std::vector<uint8_t>& row : rows_) row.assign(kRgbBytesPerPixel + rowBytes, 0);
    const PngFilterSet filters = pngFiltersFor(width, height);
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
        if (!deflater_->add(filtered.data(), filtered.size())) return false;
    }
    if (!deflater_->finish()) return false;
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
