// png_deflate_compare DIR [FRAMES]: the image data of a capture's frames (DIR/frame_*.png, the first
// FRAMES of them, default 300), filtered as vesk-capture filters it, deflated by zlib at level 1 with
// the stream settings vesk-capture used with zlib (window 15, memory level 8, Z_FILTERED) and by
// libdeflate at levels 1 to 6. Prints for each the milliseconds a frame on one thread, the output
// size and its ratio to zlib's. Not a test: the times depend on the machine.
#include "tools/capture/frame_png.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The frame as GL gives it: RGBA, bottom row first.
bool readFrame(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    rgba->resize(PNG_IMAGE_SIZE(image));
    const int32_t stride = -static_cast<int32_t>(PNG_IMAGE_ROW_STRIDE(image));  // bottom row first
    return png_image_finish_read(&image, nullptr, rgba->data(), stride, nullptr) != 0;
}

size_t zlibLevel1(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    z_stream stream{};
    deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_FILTERED);
    out->resize(deflateBound(&stream, in.size()));
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out->data();
    stream.avail_out = static_cast<uInt>(out->size());
    deflate(&stream, Z_FINISH);
    const size_t size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_deflate_compare DIR [FRAMES]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int most = argc > 2 ? std::atoi(argv[2]) : 300;
    vesk::capture::PngFrameFilter filter;
    std::vector<std::vector<uint8_t>> images;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    for (int f = 0; f < most; ++f) {
        if (!readFrame(vesk::capture::framePath(dir, f), &width, &height, &rgba)) break;
        images.emplace_back();
        filter.filter(rgba, width, height, &images.back());
    }
    if (images.empty()) {
        std::fprintf(stderr, "png_deflate_compare: no frame_000000.png in %s\n", dir.c_str());
        return 1;
    }
    std::printf("%zu frames of %dx%d, %.2f MB of image data each\n", images.size(), width, height,
                images.front().size() / 1e6);
    std::printf("%-14s %10s %12s %10s\n", "deflate", "ms/frame", "MB in all", "size/zlib");
    std::vector<uint8_t> out;
    double zlibBytes = 0;
    for (int level = 0; level <= 6; ++level) {
        libdeflate_compressor* compressor = level > 0 ? libdeflate_alloc_compressor(level) : nullptr;
        double bytes = 0;
        const Clock::time_point start = Clock::now();
        for (const std::vector<uint8_t>& image : images) {
            if (level == 0) {
                bytes += static_cast<double>(zlibLevel1(image, &out));
            } else {
                out.resize(libdeflate_zlib_compress_bound(compressor, image.size()));
                bytes += static_cast<double>(
                    libdeflate_zlib_compress(compressor, image.data(), image.size(), out.data(), out.size()));
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / images.size();
        if (level == 0) zlibBytes = bytes;
        const std::string name = level == 0 ? "zlib 1" : "libdeflate " + std::to_string(level);
        std::printf("%-14s %10.2f %12.2f %10.3f\n", name.c_str(), ms, bytes / 1e6, bytes / zlibBytes);
        if (compressor) libdeflate_free_compressor(compressor);
    }
    return 0;
}
