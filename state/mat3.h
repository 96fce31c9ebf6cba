// Mat3: a 3x3 row-major matrix of 32-bit floats, used to turn the lathe objects.
// Row 0 is m[0] m[1] m[2], row 1 is m[3] m[4] m[5], row 2 is m[6] m[7] m[8].
#pragma once

#include <array>
#include <cmath>

namespace vesk {

struct Mat3 {
    std::array<float, 9> m{};

    Mat3& clear() {
        m.fill(0.0f);
        return *this;
    }

    Mat3& set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8) {
        m = {m0, m1, m2, m3, m4, m5, m6, m7, m8};
        return *this;
    }

    // Fills this matrix from the three angles (radians) and returns a copy. With a = c = 0 it is a
    // rotation about the y axis by b, the only way the scenes use it.
    Mat3 setRotation(float a, float b, float c) {
        const float sa = std::sin(a), ca = std::cos(a);
        const float sb = std::sin(b), cb = std::cos(b);
        const float sc = std::sin(c), cc = std::cos(c);
        m[0] = cc * cb;
        m[1] = sc * cb;
        m[2] = -sb;
        m[3] = cc * sb * sa - sc * ca;
        m[4] = sc * sb * sa + cc * ca;
        m[5] = cb * sa;
        m[6] = cc * sb * ca + sc * sa;
        m[7] = sc * sb * ca - cc * sa;
        m[8] = cb * ca;
        return *this;
    }
};

}  // namespace vesk
