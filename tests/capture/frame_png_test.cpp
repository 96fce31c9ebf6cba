// The capture's own PNG writer against libpng: for every size and kind of picture, the file is byte
// for byte the one libpng writes at compression level 1 with its default filters, which is what
// vesk-capture wrote through libpng before and what outside checks compare frames with.
#include "tools/capture/frame_png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vesk::capture {
namespace {

void appendToVector(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// libpng's file for the same frame: RGB rows top first, level 1, everything else its default.
std::vector<uint8_t> libpngFile(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng failed";
        return {};
    }
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) std::memcpy(&row[x * 3], &rgba[(static_cast<size_t>(y) * width + x) * 4], 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

enum class Picture { Noise, Gradients, Flat, Stripes, Mixed };

// Pictures that lead the row filter to each of its five choices, to ties between them, and to the
// values where a byte's weight turns (127, 128, 129).
std::vector<uint8_t> picture(Picture kind, int width, int height, uint32_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                const uint8_t noise = static_cast<uint8_t>(random());
                switch (kind) {
                case Picture::Noise: p[c] = noise; break;
                case Picture::Gradients: p[c] = static_cast<uint8_t>(x * (c + 1) + y * (3 - c) + x * y / 7); break;
                case Picture::Flat: p[c] = static_cast<uint8_t>(40 + 60 * c); break;
                case Picture::Stripes: p[c] = static_cast<uint8_t>(((x / 3 + y / 2 + c) % 3) * 127 + (x & 1)); break;
                case Picture::Mixed:
                    // Regions of each kind, as a frame of the show has: flat fields, ramps, noise.
                    p[c] = y < height / 3   ? static_cast<uint8_t>(x + c * 50)
                           : x < width / 2 ? static_cast<uint8_t>((noise & 7) + 128 + y)
                                           : static_cast<uint8_t>(((x ^ y) & 16) ? 255 : 0);
                    break;
                }
            }
        }
    }
    return rgba;
}

TEST(FramePngTest, TheFileIsByteForByteLibpngs) {
    // Sizes from one pixel up: the small ones get libpng's narrowed deflate window and stream
    // header; 64x48 and 80x60 sit around the 16 KiB mark; the large ones span many IDAT chunks.
    const std::pair<int, int> sizes[] = {{1, 1},   {2, 2},   {5, 3},   {6, 1},   {1, 7},    {16, 16},   {33, 17},
                                         {41, 43}, {64, 48}, {80, 60}, {93, 59},  {100, 100}, {320, 240},
                                         {1024, 768}};
    const Picture kinds[] = {Picture::Noise, Picture::Gradients, Picture::Flat, Picture::Stripes, Picture::Mixed};
    uint32_t seed = 1;
    // One encoder for all: its stream is reset between frames and rebuilt when the size calls for
    // another window, and neither may show in the bytes.
    FramePngEncoder encoder;
    for (const auto& [width, height] : sizes) {
        for (const Picture kind : kinds) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " picture " +
                         std::to_string(static_cast<int>(kind)));
            const std::vector<uint8_t> rgba = picture(kind, width, height, seed++);
            ASSERT_TRUE(encoder.encode(rgba, width, height));
            const std::vector<uint8_t>& ours = encoder.png();
            const std::vector<uint8_t> theirs = libpngFile(rgba, width, height);
            ASSERT_EQ(ours.size(), theirs.size());
            EXPECT_TRUE(ours == theirs) << "first difference at byte "
                                        << std::mismatch(ours.begin(), ours.end(), theirs.begin()).first - ours.begin();
        }
    }
}

TEST(FramePngTest, AFileThatCannotBeWrittenIsReported) {
    const std::vector<uint8_t> rgba = picture(Picture::Flat, 4, 4, 1);
    EXPECT_FALSE(writeFramePng("/nonexistent-dir/frame.png", rgba, 4, 4));
    EXPECT_FALSE(writeFramePng("/dev/full", rgba, 4, 4));
}

}  // namespace
}  // namespace vesk::capture
