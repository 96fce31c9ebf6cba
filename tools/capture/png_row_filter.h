// The PNG row filter of a frame's rows: each row is filtered all five ways at once and the way whose
// bytes, read as signed, have the smallest sum of magnitudes is kept, ties going to the lower type.
// That is libpng's own choice for 8-bit RGB, so a frame encodes to the bytes libpng wrote for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::capture {

enum class PngFilter : uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

constexpr int kPngFilterCount = 5;
constexpr size_t kRgbBytesPerPixel = 3;

// Which filters a picture may use, one bit per PngFilter. A single row has no row above it to
// predict from, a single column no pixel to its left, so those filters are left out (as libpng
// leaves them out); what remains of a 1x1 picture is None.
using PngFilterSet = uint8_t;
PngFilterSet pngFiltersFor(int width, int height);

// The five filtered versions of one row, each led by its filter-type byte as it goes into the
// image data. Reused from row to row.
struct PngRowCandidates {
    std::array<std::vector<uint8_t>, kPngFilterCount> rows;
};

// Filters `rowBytes` bytes of 8-bit RGB at `row` against the previous row `prev` (all zeros for the
// first row) and returns the chosen candidate of those `allowed`, 1 + rowBytes bytes long. Both `row` and `prev` must
// have kRgbBytesPerPixel zero bytes readable just before them: they stand for the pixel left of the
// first one, which the filters take as zero.
const std::vector<uint8_t>& filterPngRow(const uint8_t* row, const uint8_t* prev, size_t rowBytes,
                                         PngFilterSet allowed, PngRowCandidates* candidates);

}  // namespace vesk::capture
