// The live texture of VoronoiCubesScene: a 256 x 256 cell picture of 40 moving points, each pixel
// coloured after its nearest point; and where the scene's camera and nine cubes stand. GL-free.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr int32_t kCellPictureSize = 256;
constexpr int32_t kCellPointCount = 40;
// A pixel's nearest point is searched among those nearer than this squared distance; a pixel with
// none nearer takes point 0.
constexpr float kCellFarthest = 99999.0f;

// Only x and y are used, in pixels of the cell picture.
using CellPoints = std::array<Vec3, kCellPointCount>;

// The points at progress p: x = sin((i + 543) p / 1200 + 0.21 i^2) 127 + 128,
// y = cos((i + 3211) p / 1400 + 1.04 i) 127 + 128, in single precision.
void moveCellPoints(CellPoints& points, float progress);

// RGBA bytes of cell n: 255, 5n - 109, 9n - 43, 33n + 76, each wrapped to 8 bits.
std::array<uint8_t, 4> cellColour(int32_t n);

// Fills kCellPictureSize^2 RGBA pixels, row 0 first. Each pixel (x, y) takes the colour of the
// point l with the least squared distance (y - py)^2 + (x - px)^2 in single precision, the lowest
// l among equals, or of point 0 when no distance is below kCellFarthest.
void updateCellPicture(const CellPoints& points, uint8_t* rgba);

// The camera of a frame, for gluLookAt.
struct CubesCamera {
    double eye[3], target[3], up[3];
};
CubesCamera cubesCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress);

// Where cube (row r, column k) of the 3 x 3 block stands: translated, turned about x and then y by
// the angles in degrees, stretched along z.
struct CubePlacement {
    float x, y;
    float degreesAboutX, degreesAboutY;
    float depthScale;
};
CubePlacement cubePlacement(int32_t row, int32_t column, int32_t seed1, int32_t seed2, int32_t seed3);

}  // namespace vesk
