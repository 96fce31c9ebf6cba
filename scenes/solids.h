// The three regular solids the scenes draw flat-shaded: vertex and face tables, and the face
// normal rule. Faces are wound clockwise seen from outside, so the rule's normals point outward.
#pragma once

#include "state/vec3.h"

#include <array>
#include <cstdint>

namespace vesk {

using Triangle = std::array<int32_t, 3>;
using Quad = std::array<int32_t, 4>;

// Edge length 2 sqrt(2).
inline constexpr std::array<Vec3, 4> kTetrahedronVertices{{{-1, -1, -1}, {1, 1, -1}, {1, -1, 1}, {-1, 1, 1}}};
inline constexpr std::array<Triangle, 4> kTetrahedronFaces{{{1, 2, 3}, {1, 0, 2}, {3, 2, 0}, {0, 1, 3}}};

// Edge length 2.
inline constexpr std::array<Vec3, 8> kCubeVertices{{{-1, -1, -1},
                                                    {1, -1, -1},
                                                    {1, 1, -1},
                                                    {-1, 1, -1},
                                                    {-1, -1, 1},
                                                    {1, -1, 1},
                                                    {1, 1, 1},
                                                    {-1, 1, 1}}};
inline constexpr std::array<Quad, 6> kCubeFaces{
    {{0, 1, 2, 3}, {5, 4, 7, 6}, {6, 2, 1, 5}, {3, 7, 4, 0}, {7, 3, 2, 6}, {5, 1, 0, 4}}};

// Circumradius 1, written with these six-digit values rather than the exact ones.
constexpr float kIcosahedronA = 0.52573f;
constexpr float kIcosahedronB = 0.85065f;
inline constexpr std::array<Vec3, 12> kIcosahedronVertices{{
    {0, -kIcosahedronA, kIcosahedronB},
    {kIcosahedronB, 0, kIcosahedronA},
    {kIcosahedronB, 0, -kIcosahedronA},
    {-kIcosahedronB, 0, -kIcosahedronA},
    {-kIcosahedronB, 0, kIcosahedronA},
    {-kIcosahedronA, kIcosahedronB, 0},
    {kIcosahedronA, kIcosahedronB, 0},
    {kIcosahedronA, -kIcosahedronB, 0},
    {-kIcosahedronA, -kIcosahedronB, 0},
    {0, -kIcosahedronA, -kIcosahedronB},
    {0, kIcosahedronA, -kIcosahedronB},
    {0, kIcosahedronA, kIcosahedronB},
}};
inline constexpr std::array<Triangle, 20> kIcosahedronFaces{{
    {6, 2, 1}, {2, 7, 1}, {5, 4, 3}, {8, 3, 4}, {11, 5, 6}, {10, 6, 5}, {2, 10, 9},
    {3, 9, 10}, {9, 8, 7}, {0, 7, 8}, {1, 0, 11}, {4, 11, 0}, {10, 2, 6}, {11, 6, 1},
    {10, 5, 3}, {11, 4, 5}, {9, 7, 2}, {0, 1, 7}, {8, 9, 3}, {0, 8, 4},
}};

// normalize((c - a) x (b - a)) of a face's first three vertices a, b, c.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c);

}  // namespace vesk
