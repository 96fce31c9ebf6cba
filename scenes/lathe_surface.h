// The lathe objects' shared geometry: a 40 x 40 grid of points whose row i is the profile turned
// about the y axis by step i, the revolve step that fills it, and the sphere-mapped quad surface.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

constexpr int32_t kLatheRows = 40;
constexpr int32_t kLathePoints = 40;  // points of one profile
// The surface strip runs from profile point 1 to 39: quads o = 1..38 join point o to o + 1.
constexpr int32_t kLatheFirstQuad = 1;
constexpr int32_t kLatheLastQuad = 38;
constexpr int32_t kLatheQuadCount = kLatheRows * (kLatheLastQuad - kLatheFirstQuad + 1);  // 1520

// One profile: 40 points (radius, height, z) in the xy plane.
using LatheProfile = std::array<Vec3, kLathePoints>;

struct LatheGrid {
    std::array<LatheProfile, kLatheRows> rows{};  // zeroed
};

// The working grid both lathe scenes overwrite every frame (they never run in the same frame).
LatheGrid& latheWorkingGrid();

// Every row i = row 0 turned by setRotation(0, i * 0.025 * 12.566368, 0): steps of pi/10, so the
// 40 rows cover two full turns and row 20 lies on row 0 again. Row 0 is turned by 0 and keeps its
// values.
void revolve(LatheGrid& grid);

// The quad between rows m and (m + 1) mod 40 and profile points o and o + 1, in its drawing
// order: A and B from row m + 1, C and D from row m; normal = normalize((B - A) x (C - A)).
struct LatheQuad {
    Vec3 a, b, c, d;
    Vec3 normal;
};
LatheQuad latheQuad(const LatheGrid& grid, int32_t m, int32_t o);

// A vertex colour for every corner: `body` everywhere except the rims, where A and D of the quads
// with o = 1 and B and C of those with o = 38 take `rim`.
struct LatheRimColours {
    std::array<float, 4> body;
    std::array<float, 4> rim;
};
// Whether corner `corner` (0..3 for A, B, C, D) of quad o lies on one of the two rims.
constexpr bool isLatheRimCorner(int32_t o, int32_t corner) {
    return (o == kLatheFirstQuad && (corner == 0 || corner == 3)) ||
           (o == kLatheLastQuad && (corner == 1 || corner == 2));
}

// GL: turns the object about the view (z) axis by 30 n + 260 p + 30 degrees, where n is the order
// plus the row: the object jumps 30 degrees on every new row.
void turnLatheObject(float p, int orderRow);

// GL: sphere-mapped texture coordinates for s and t, one GL_QUADS block of the 1520 quads (rows
// m = 0..39, o = 1..38, one normal a quad, then A, B, C, D), then texture generation off and 2D
// texturing on. With `rims` null the quads take the current colour; otherwise every vertex gets
// its colour from `rims`.
void drawLatheSurface(const LatheGrid& grid, const LatheRimColours* rims);

}  // namespace vesk
