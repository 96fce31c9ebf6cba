// The capture's own PNG writer against libpng: for every size and kind of picture, libpng decodes the
// file to the very pixels it was given, as it decodes the file it writes itself at compression level
// 1 with its default filters (what vesk-capture wrote through libpng before, and what outside checks
// compare frames with); and the file is not much larger than libpng's.
#include "tools/capture/frame_png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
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

// A PNG file decoded by libpng as RGB, top row first; empty when libpng cannot read it.
std::vector<uint8_t> decodedRgb(const std::vector<uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

// The RGB a frame shows, top row first, from GL's RGBA rows, bottom first.
std::vector<uint8_t> shownRgb(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> rgb;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            rgb.insert(rgb.end(), p, p + 3);
        }
    return rgb;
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

TEST(FramePngTest, LibpngDecodesTheFileToTheFramesPixels) {
    // Sizes from one pixel up, to several IDAT chunks (the noise at 1024x768 deflates to over 2 MB).
    const std::pair<int, int> sizes[] = {{1, 1},   {2, 2},   {5, 3},   {6, 1},   {1, 7},    {16, 16},   {33, 17},
                                         {41, 43}, {64, 48}, {80, 60}, {93, 59},  {100, 100}, {320, 240},
                                         {1024, 768}};
    const Picture kinds[] = {Picture::Noise, Picture::Gradients, Picture::Flat, Picture::Stripes, Picture::Mixed};
    uint32_t seed = 1;
    // One encoder for all: what it keeps from frame to frame, through changes of size, may not show.
    FramePngEncoder encoder;
    for (const auto& [width, height] : sizes) {
        for (const Picture kind : kinds) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " picture " +
                         std::to_string(static_cast<int>(kind)));
            const std::vector<uint8_t> rgba = picture(kind, width, height, seed++);
            ASSERT_TRUE(encoder.encode(rgba, width, height));
            const std::vector<uint8_t> theirs = libpngFile(rgba, width, height);
            const std::vector<uint8_t> shown = shownRgb(rgba, width, height);
            ASSERT_EQ(decodedRgb(theirs), shown) << "libpng's own file";
            const std::vector<uint8_t> ours = decodedRgb(encoder.png());
            ASSERT_EQ(ours.size(), shown.size()) << "libpng cannot read the file";
            EXPECT_TRUE(ours == shown) << "first different byte at "
                                       << std::mismatch(ours.begin(), ours.end(), shown.begin()).first - ours.begin();
            // Deflate's own overhead dominates below a few hundred bytes.
            if (theirs.size() > 1000) {
                EXPECT_LE(encoder.png().size(), theirs.size() * 1.10) << "libpng's file has " << theirs.size() << " bytes";
            }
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
