// Vec3: three 32-bit floats, the scenes' point, direction and colour.
// Handed to GL as a pointer to three consecutive floats (glVertex3fv, glNormal3fv).
#pragma once

#include "state/mat3.h"

#include <cmath>
#include <type_traits>

namespace vesk {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3& clear() {
        x = y = z = 0.0f;
        return *this;
    }

    Vec3& set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
        return *this;
    }

    float length() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides this vector by its length in place and returns a copy of the result. A zero or
    // undefined length leaves the vector as it is and returns (0, 0, 0). Callers that pass a
    // stored vector get it normalised in place; the particle velocities rely on that.
    Vec3 normalize() {
        const float len = length();
        if (len == 0.0f || std::isnan(len)) return Vec3{};
        x /= len;
        y /= len;
        z /= len;
        return *this;
    }

    Vec3 cross(const Vec3& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }

    // Returns a copy of the new value, not a reference.
    Vec3 operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }

    Vec3 transform(const Mat3& mat) const {
        const auto& m = mat.m;
        return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z, m[6] * x + m[7] * y + m[8] * z};
    }

    const float* data() const { return &x; }
};

// GL reads x, y, z as three consecutive floats.
static_assert(sizeof(Vec3) == 3 * sizeof(float) && std::is_standard_layout_v<Vec3>);

}  // namespace vesk
