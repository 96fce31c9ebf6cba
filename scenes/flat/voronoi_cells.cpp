// The cell picture and the camera and cube placements of VoronoiCubesScene.
#include "scenes/flat/voronoi_cells.h"

#include "state/run_checks.h"

#include <algorithm>
#include <cmath>

namespace vesk {

void moveCellPoints(CellPoints& points, float progress) {
    for (int32_t i = 0; i < kCellPointCount; ++i) {
        const float x = std::sin(static_cast<float>(i + 543) * progress * 0.00083333335f +
                                 static_cast<float>(i * i) * 0.21f);
        const float y = std::cos(static_cast<float>(i + 3211) * progress * 0.0007142857f +
                                 static_cast<float>(i) * 1.04f);
        points[i].set(x * 127.0f + 128.0f, y * 127.0f + 128.0f, 0.0f);
    }
    checkFiniteEach("cell point", points, [](const Vec3& v) { return v; });
}

std::array<uint8_t, 4> cellColour(int32_t n) {
    // Unsigned arithmetic wraps to 8 bits like the byte stores it stands for.
    const uint32_t u = static_cast<uint32_t>(n);
    return {255, static_cast<uint8_t>(5u * u - 109u), static_cast<uint8_t>(9u * u - 43u),
            static_cast<uint8_t>(33u * u + 76u)};
}

namespace {

// Four pixels side by side (GCC and Clang vector extensions: SSE2 on x86-64).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));

constexpr int32_t kBlockQuads = 8;
constexpr int32_t kBlock = 4 * kBlockQuads;  // pixels of a row searched together
static_assert(kCellPictureSize % kBlock == 0);

// The squared distance from pixel column x of the row whose (y - py)^2 is dy2, as the search takes
// it: (x - px)^2 added to dy2, in single precision.
inline float squaredDistance(float dy2, float px, float x) {
    const float dx = x - px;
    return dy2 + dx * dx;
}

}  // namespace

void updateCellPicture(const CellPoints& points, uint8_t* rgba) {
    // The pixels of a row are searched kBlock at a time, in three stages.
    // Bound: the point the previous block ended on is no farther than `bound` from any pixel of the
    // block, as its distance along a row falls and then rises, so is largest at an end.
    // Pruning: a point whose least distance over the block (at the columns either side of its own)
    // exceeds that bound is the nearest of no pixel here and is passed over. This is the
    // (x - px)^2 test of a plain search, made once for the whole block.
    // Search: the other points, in index order, each replacing a pixel's choice only where strictly
    // nearer, so every pixel ends on the lowest-numbered of its nearest points, or on point 0 when
    // none is nearer than kCellFarthest: what the pixel-by-pixel search gives.
    // VoronoiCellsTest compares the picture with two plain searches byte for byte.
    std::array<std::array<uint8_t, 4>, kCellPointCount> colours;
    for (int32_t n = 0; n < kCellPointCount; ++n) colours[n] = cellColour(n);
    std::array<float, kCellPointCount> dy2;
    std::array<int32_t, kCellPointCount> searched;
    int32_t rowGuess = 0;  // the point the previous row's first block ended on
    // With a point that is not finite no bound holds; every point is then searched everywhere.
    bool prune = true;
    for (const Vec3& point : points) prune = prune && std::isfinite(point.x) && std::isfinite(point.y);

    for (int32_t y = 0; y < kCellPictureSize; ++y) {
        for (int32_t l = 0; l < kCellPointCount; ++l) {
            const float dy = static_cast<float>(y) - points[l].y;
            dy2[l] = dy * dy;
        }
        uint8_t* out = rgba + static_cast<size_t>(y) * kCellPictureSize * 4;
        int32_t guess = rowGuess;
        for (int32_t x0 = 0; x0 < kCellPictureSize; x0 += kBlock) {
            const float first = static_cast<float>(x0);
            const float last = static_cast<float>(x0 + kBlock - 1);
            const float bound = std::max(squaredDistance(dy2[guess], points[guess].x, first),
                                         squaredDistance(dy2[guess], points[guess].x, last));
            int32_t count = 0;
            if (prune) {
                for (int32_t l = 0; l < kCellPointCount; ++l) {
                    // The pixel columns either side of the point's, kept inside the block (the
                    // second may fall one past it, which only makes the bound more cautious).
                    const float px = points[l].x;
                    const float left = static_cast<float>(static_cast<int32_t>(std::min(std::max(px, first), last)));
                    const float least =
                        std::min(squaredDistance(dy2[l], px, left), squaredDistance(dy2[l], px, left + 1.0f));
                    searched[count] = l;
                    count += static_cast<int32_t>(least <= bound);
                }
            } else {
                for (int32_t l = 0; l < kCellPointCount; ++l) searched[count++] = l;
            }

            Floats4 column[kBlockQuads], best[kBlockQuads];
            Ints4 nearest[kBlockQuads];
            for (int32_t q = 0; q < kBlockQuads; ++q) {
                const float x = first + static_cast<float>(4 * q);
                column[q] = Floats4{x, x + 1.0f, x + 2.0f, x + 3.0f};
                best[q] = Floats4{} + kCellFarthest;
                nearest[q] = Ints4{};
            }
            for (int32_t k = 0; k < count; ++k) {
                const int32_t l = searched[k];
                const Floats4 px = Floats4{} + points[l].x;
                const Floats4 dyy = Floats4{} + dy2[l];
                const Ints4 index = Ints4{} + l;
                for (int32_t q = 0; q < kBlockQuads; ++q) {
                    const Floats4 dx = column[q] - px;
                    const Floats4 d = dyy + dx * dx;
                    const Ints4 nearer = d < best[q];  // all ones where strictly nearer
                    best[q] = nearer ? d : best[q];
                    nearest[q] = nearer ? index : nearest[q];
                }
            }

            for (int32_t k = 0; k < kBlock; ++k) {
                const std::array<uint8_t, 4>& c = colours[nearest[k / 4][k % 4]];
                uint8_t* pixel = out + 4 * (x0 + k);
                pixel[0] = c[0];
                pixel[1] = c[1];
                pixel[2] = c[2];
                pixel[3] = c[3];
            }
            guess = nearest[kBlockQuads - 1][3];
            if (x0 == 0) rowGuess = nearest[0][0];
        }
    }
}

CubesCamera cubesCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress) {
    // The up vector's angle is carried in double precision from its constants on; b and c are
    // rounded to floats before their sines and cosines are taken (in double, as gluLookAt takes
    // doubles).
    const double a = static_cast<double>(seed3 % 62830) * 0.0001 +
                     static_cast<double>(seed2 % 100) * static_cast<double>(progress) * 0.01;
    const float b = static_cast<float>(seed1 % 120) * progress * 0.025f;
    const float c = static_cast<float>(seed3 % 220) * progress * 0.0045454544f + static_cast<float>(seed2 % 1000);
    CubesCamera camera{};
    camera.eye[0] = 10.0 * std::sin(static_cast<double>(b));
    camera.eye[1] = 0.0;
    camera.eye[2] = -15.0 * std::cos(static_cast<double>(b));
    camera.target[0] = 0.0;
    camera.target[1] = 0.5 * std::cos(static_cast<double>(c));
    camera.target[2] = 0.0;
    camera.up[0] = std::sin(a);
    camera.up[1] = std::cos(a);
    camera.up[2] = 0.0;
    const float view[9] = {float(camera.eye[0]),    float(camera.eye[1]),    float(camera.eye[2]),
                           float(camera.target[0]), float(camera.target[1]), float(camera.target[2]),
                           float(camera.up[0]),     float(camera.up[1]),     float(camera.up[2])};
    checkFinite("camera", view, 9);
    return camera;
}

CubePlacement cubePlacement(int32_t row, int32_t column, int32_t seed1, int32_t seed2, int32_t seed3) {
    return {-4.0f + 4.0f * static_cast<float>(column), -4.0f + 4.0f * static_cast<float>(row),
            static_cast<float>(3 + row + column) * static_cast<float>(seed1),
            static_cast<float>(49 + row) * static_cast<float>(seed2),
            1.0f + static_cast<float>(seed3 % 1000) * 0.0025f};
}

}  // namespace vesk
