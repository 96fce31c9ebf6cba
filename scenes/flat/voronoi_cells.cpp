// The cell picture and the camera and cube placements of VoronoiCubesScene.
#include "scenes/flat/voronoi_cells.h"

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
}

std::array<uint8_t, 4> cellColour(int32_t n) {
    // Unsigned arithmetic wraps to 8 bits like the byte stores it stands for.
    const uint32_t u = static_cast<uint32_t>(n);
    return {255, static_cast<uint8_t>(5u * u - 109u), static_cast<uint8_t>(9u * u - 43u),
            static_cast<uint8_t>(33u * u + 76u)};
}

void updateCellPicture(const CellPoints& points, uint8_t* rgba) {
    // A row at a time, every point over the whole row: each pixel still meets the points in index
    // order and changes its choice only for a strictly nearer one, so it ends on the same point as
    // a pixel-by-pixel search. A search that skips a point whose (x - px)^2 alone is not below the
    // best so far skips only points that could not win (adding (y - py)^2 >= 0 cannot bring a
    // float sum below its larger term), so it ends on the same point too; here the full distance
    // costs less than that test, as the row loop runs on four pixels at once.
    // VoronoiCellsTest compares the picture with both plain searches byte for byte.
    std::array<float, kCellPictureSize> column, best;
    std::array<int32_t, kCellPictureSize> nearest;
    for (int32_t x = 0; x < kCellPictureSize; ++x) column[x] = static_cast<float>(x);
    std::array<std::array<uint8_t, 4>, kCellPointCount> colours;
    for (int32_t n = 0; n < kCellPointCount; ++n) colours[n] = cellColour(n);

    for (int32_t y = 0; y < kCellPictureSize; ++y) {
        best.fill(kCellFarthest);
        nearest.fill(0);
        for (int32_t l = 0; l < kCellPointCount; ++l) {
            const float dy = static_cast<float>(y) - points[l].y;
            const float dy2 = dy * dy;
            const float px = points[l].x;
            for (int32_t x = 0; x < kCellPictureSize; ++x) {
                const float dx = column[x] - px;
                const float d = dy2 + dx * dx;
                // All ones where strictly nearer; written without branches so the loop vectorizes.
                const int32_t nearer = -static_cast<int32_t>(d < best[x]);
                best[x] = d < best[x] ? d : best[x];
                nearest[x] = (l & nearer) | (nearest[x] & ~nearer);
            }
        }
        uint8_t* out = rgba + static_cast<size_t>(y) * kCellPictureSize * 4;
        for (int32_t x = 0; x < kCellPictureSize; ++x) {
            const std::array<uint8_t, 4>& c = colours[nearest[x]];
            out[4 * x + 0] = c[0];
            out[4 * x + 1] = c[1];
            out[4 * x + 2] = c[2];
            out[4 * x + 3] = c[3];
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
    return camera;
}

CubePlacement cubePlacement(int32_t row, int32_t column, int32_t seed1, int32_t seed2, int32_t seed3) {
    return {-4.0f + 4.0f * static_cast<float>(column), -4.0f + 4.0f * static_cast<float>(row),
            static_cast<float>(3 + row + column) * static_cast<float>(seed1),
            static_cast<float>(49 + row) * static_cast<float>(seed2),
            1.0f + static_cast<float>(seed3 % 1000) * 0.0025f};
}

}  // namespace vesk
