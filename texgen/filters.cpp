// Map filters. The distortions and Emboss read the unchanged input and write a scratch map that
// replaces the map at the end; SineMap works in place; Tile builds its reduced copy first.
#include "texgen/filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesk {

namespace {

// Reworks 8-bit grey maps, leaving the result in the map passed in and its size unchanged. The
// three distortions compute a real-valued source position for each output cell and fetch it
// through sampleBilinear, so they pull cells from the input instead of pushing them out. The other
// filters need no interpolation: they remap values through a table, difference neighbours or
// average blocks.
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;

}  // namespace

uint8_t sampleBilinear(const ByteMap& map, float x, float y) {
    // Adding one full side makes coordinates down to -width non-negative, so the cast below rounds
    // down and the fraction stays in 0..1. With width 256, x = -0.25 becomes 255.75: columns 255
    // and 0, with weight 0.75 on column 0.
    const float u = x + static_cast<float>(map.width());
    const float v = y + static_cast<float>(map.height());
    const int iu = static_cast<int>(u);
    const int iv = static_cast<int>(v);
    const int x0 = iu & map.widthMask;
    const int x1 = (x0 + 1) & map.widthMask;
    const int y0 = iv & map.heightMask;
    const int y1 = (y0 + 1) & map.heightMask;
    const float ax = u - static_cast<float>(iu);
    const float ay = v - static_cast<float>(iv);
    // Summed in this order in 32-bit floats, then truncated.
    float sum = static_cast<float>(map.at(x0, y1)) * ay * (1.0f - ax);
    sum += static_cast<float>(map.at(x1, y1)) * ay * ax;
    sum += static_cast<float>(map.at(x0, y0)) * (1.0f - ay) * (1.0f - ax);
    sum += static_cast<float>(map.at(x1, y0)) * (1.0f - ay) * ax;
    return static_cast<uint8_t>(static_cast<int>(sum));
}

void sineDistort(ByteMap& map, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e, uint8_t f) {
    // One period per 256 cells, whatever the map size.
    const float fa = static_cast<float>(a * twoPi / 256.0);
    const float fb = static_cast<float>(b * twoPi / 256.0);
    ByteMap out(map.log2Width, map.log2Height);
    for (int y = 0; y < map.height(); ++y) {
        // The row decides the horizontal shift and the column the vertical one, with e and f as
        // amplitudes in cells; d and c are constant offsets. With a = 2 the row sine repeats every
        // 128 rows.
        const double rowShift = e * std::sin(static_cast<double>(static_cast<float>(y) * fa));
        for (int x = 0; x < map.width(); ++x) {
            const double columnShift = f * std::sin(static_cast<double>(static_cast<float>(x) * fb));
            const auto sx = static_cast<float>(x + d + rowShift);
            const auto sy = static_cast<float>(y + c + columnShift);
            out.setCell(x, y, sampleBilinear(map, sx, sy));
        }
    }
    map.cells.swap(out.cells);
}

void displace(ByteMap& map, const ByteMap& source, uint8_t amount) {
    if (!(source == map)) return;
    // A source cell of 255 shifts by `amount` cells and a cell of 0 by none. The same shift goes
    // to both axes, so sampling moves along the diagonal.
    const float scale = static_cast<float>(amount) / 255.0f;
    ByteMap out(map.log2Width, map.log2Height);
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const float t = static_cast<float>(source.at(x, y)) * scale;
            out.setCell(x, y, sampleBilinear(map, static_cast<float>(x) + t, static_cast<float>(y) + t));
        }
    }
    map.cells.swap(out.cells);
}

void twirl(ByteMap& map, uint8_t strength) {
    // Strength 128 gives sigma 0, hence no rotation and an unchanged map; values on either side
    // turn in opposite directions.
    const float sigma = static_cast<float>(strength - 128) / 16.0f;
    const int hw = map.width() / 2;
    const int hh = map.height() / 2;
    int shiftX = 0;
    int shiftY = 0;
    if (map.log2Width > map.log2Height) {
        // The shift divides the squared offset along the longer side by the square of the side
        // ratio, turning the disc into an ellipse. At 512 x 256 it is 2, so j = 256 counts as
        // distance 128.
        shiftX = 2 * (map.log2Width - map.log2Height);
    } else {
        shiftY = 2 * (map.log2Height - map.log2Width);
    }
    // A 1-cell side has no disc to turn.
    if (hw == 0 || hh == 0) return;
    const auto hhFloat = static_cast<float>(hh);
    ByteMap out(map.log2Width, map.log2Height);
    // The offsets start at 1 - hh so that hh - 1 + i covers rows 0 to height - 1 exactly; the
    // columns work the same way.
    for (int i = 1 - hh; i <= hh; ++i) {
        for (int j = 1 - hw; j <= hw; ++j) {
            const double rho = std::sqrt(static_cast<double>(((j * j) >> shiftX) + ((i * i) >> shiftY)));
            const double g = std::max(hh - rho, 0.0);
            // The angle falls with the square of the distance and is 0 from hh outward. With hh =
            // 128 and sigma 1, the centre turns half a circle and distance 64 an eighth.
            const double theta = g * g * static_cast<double>(sigma) / static_cast<double>(hhFloat) * twoPi / 256.0;
            const double cosT = std::cos(theta);
            const double sinT = std::sin(theta);
            const auto sx = static_cast<float>(hw - 1 + j * cosT + i * sinT);
            const auto sy = static_cast<float>(hh - 1 + i * cosT - j * sinT);
            out.setCell(hw - 1 + j, hh - 1 + i, sampleBilinear(map, sx, sy));
        }
    }
    map.cells.swap(out.cells);
}

void sineMap(ByteMap& map, uint8_t frequency) {
    // p is a 32-bit float; frequency 0 makes it infinite and every cell 0.
    const float p = 256.0f / static_cast<float>(frequency);
    // The result depends on the cell value alone.
    uint8_t fold[256];
    for (int v = 0; v < 256; ++v) {
        // The frequency counts the half sine waves across the 256 values. At frequency 1, 0 maps
        // to 0, 128 to 255 and 255 back down to 3.
        fold[v] = static_cast<uint8_t>(static_cast<int>(std::fabs(std::sin(v * pi / static_cast<double>(p))) * 255.0));
    }
    for (uint8_t& cell : map.cells) cell = fold[cell];
}

void emboss(ByteMap& map) {
    ByteMap out(map.log2Width, map.log2Height);
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            // Right and lower neighbours minus left and upper ones, so flat areas give 128. A ramp
            // rising 10 per column gives 128 + 20 + 20 = 168. Neighbours past an edge wrap to the
            // opposite side.
            const int v = 128 + map.at(x + 1, y) + map.at(x + 1, y + 1) + map.at(x, y + 1) - map.at(x - 1, y - 1) -
                          map.at(x - 1, y) - map.at(x, y - 1);
            out.setCell(x, y, static_cast<uint8_t>(std::clamp(v, 0, 255)));
        }
    }
    map.cells.swap(out.cells);
}

void tile(ByteMap& map, uint8_t kx, uint8_t ky) {
    kx = std::min<uint8_t>(kx, static_cast<uint8_t>(map.log2Width));
    ky = std::min<uint8_t>(ky, static_cast<uint8_t>(map.log2Height));
    // The reduced copy has one cell per block, so its sides are still powers of two. Width 256
    // with kx = 1 gives 128 columns, repeated twice across the map.
    const int cols = map.width() >> kx;
    const int rows = map.height() >> ky;
    const int blockWidth = 1 << kx;
    const int blockHeight = 1 << ky;
    const uint32_t blockCells = static_cast<uint32_t>(blockWidth) * static_cast<uint32_t>(blockHeight);
    std::vector<uint8_t> small(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint32_t sum = 0;
            for (int y = r * blockHeight; y < (r + 1) * blockHeight; ++y) {
                for (int x = c * blockWidth; x < (c + 1) * blockWidth; ++x) sum += map.at(x, y);
            }
            small[static_cast<size_t>(r * cols + c)] = static_cast<uint8_t>(sum / blockCells);
        }
    }
    // Overwriting the map is possible now because only the reduced copy is read. The masks repeat
    // it, which relies on cols and rows being powers of two.
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            map.setCell(x, y, small[static_cast<size_t>((y & (rows - 1)) * cols + (x & (cols - 1)))]);
        }
    }
}

}  // namespace vesk
