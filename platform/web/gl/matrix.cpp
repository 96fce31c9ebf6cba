// The fixed-function matrices, computed in double and kept in float as a GL 1.1 driver keeps them.
#include "platform/web/gl/matrix.h"

#include <cmath>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace vesk::webgl {

// Builds the pipeline's 4x4 matrices and combines them. The builders start from the identity or
// from zeros and fill in the elements they need, column after column, so that elements 12 to 14
// hold a translation. Trigonometry and the projection divisions are done in double and narrowed to
// float when stored, while multiply and transformPoint work in float throughout. No state is kept
// between calls, and lookAtMatrix uses multiply to join a rotation to a translation.
Mat4 identityMatrix() {
    return Mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 out{};
#ifdef __wasm_simd128__
    // A column of the product is the columns of a weighted by a column of b: four rows at once, each
    // summed from zero in the same order as the loop below, so the result is the same to the bit.
    const v128_t columns[4] = {wasm_v128_load(&a[0]), wasm_v128_load(&a[4]), wasm_v128_load(&a[8]),
                               wasm_v128_load(&a[12])};
    for (int c = 0; c < 4; ++c) {
        v128_t sum = wasm_f32x4_splat(0.0f);
        for (int k = 0; k < 4; ++k)
            sum = wasm_f32x4_add(sum, wasm_f32x4_mul(columns[k], wasm_f32x4_splat(b[c * 4 + k])));
        wasm_v128_store(&out[c * 4], sum);
    }
#else
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            // Row r of a meets column c of b, with k stepping along both. For instance out[12] is
            // a[0] * b[12] + a[4] * b[13] + a[8] * b[14] + a[12] * b[15].
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    }
#endif
    return out;
}

Mat4 translationMatrix(float x, float y, float z) {
    Mat4 m = identityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 scaleMatrix(float x, float y, float z) {
    Mat4 m = identityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Mat4 rotationMatrix(float angleDegrees, float x, float y, float z) {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // An axis of zero length has no direction, and dividing by it would fill the matrix with NaN.
    if (length == 0.0) return identityMatrix();
    const double ax = x / length, ay = y / length, az = z / length;
    const double radians = angleDegrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    Mat4 m = identityMatrix();
    // 90 degrees about (0, 0, 1) gives c = 0, s = 1 and t = 1 up to rounding, so m[0] = 0, m[1] =
    // 1 and m[4] = -1: the point (1, 0, 0) turns to (0, 1, 0).
    m[0] = float(t * ax * ax + c);
    m[1] = float(t * ax * ay + s * az);
    m[2] = float(t * ax * az - s * ay);
    m[4] = float(t * ax * ay - s * az);
    m[5] = float(t * ay * ay + c);
    m[6] = float(t * ay * az + s * ax);
    m[8] = float(t * ax * az + s * ay);
    m[9] = float(t * ay * az - s * ax);
    m[10] = float(t * az * az + c);
    return m;
}

Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    Mat4 m = identityMatrix();
    // Each axis is scaled to a length of 2 and centred on zero. With left 0 and right 640, m[0] is
    // 0.003125 and m[12] is -1, so x = 0 lands on -1 and x = 640 on 1. Equal bounds would divide
    // by zero; vesk_glOrtho rejects them before calling.
    m[0] = float(2.0 / (right - left));
    m[5] = float(2.0 / (top - bottom));
    m[10] = float(-2.0 / (zFar - zNear));
    m[12] = float(-(right + left) / (right - left));
    m[13] = float(-(top + bottom) / (top - bottom));
    m[14] = float(-(zFar + zNear) / (zFar - zNear));
    return m;
}

Mat4 frustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar) {
    // Starts from zeros, not the identity, because m[15] has to be 0: with m[11] = -1 the
    // resulting w is then -z for a point with w = 1.
    Mat4 m{};
    m[0] = float(2.0 * zNear / (right - left));
    m[5] = float(2.0 * zNear / (top - bottom));
    m[8] = float((right + left) / (right - left));
    m[9] = float((top + bottom) / (top - bottom));
    m[10] = float(-(zFar + zNear) / (zFar - zNear));
    m[11] = -1.0f;
    // With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 over w = 1, and z = -3
    // gives 3 over w = 3, so the planes land on -1 and 1.
    m[14] = float(-2.0 * zFar * zNear / (zFar - zNear));
    return m;
}

Mat4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar) {
    const double radians = fovyDegrees / 2.0 * 3.14159265358979323846 / 180.0;
    const double sine = std::sin(radians);
    const double depth = zFar - zNear;
    // GLU leaves the matrix alone for a degenerate frustum rather than filling it with infinities.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return identityMatrix();
    const double cotangent = std::cos(radians) / sine;
    Mat4 m{};
    m[0] = float(cotangent / aspect);
    m[5] = float(cotangent);
    m[10] = float(-(zFar + zNear) / depth);
    m[11] = -1.0f;
    m[14] = float(-2.0 * zNear * zFar / depth);
    return m;
}

Mat4 lookAtMatrix(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                  double upX, double upY, double upZ) {
    auto normalise = [](double v[3]) {
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length == 0.0) return;
        for (int i = 0; i < 3; ++i) v[i] /= length;
    };
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double forward[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    double up[3] = {upX, upY, upZ};
    normalise(forward);
    double side[3];
    cross(forward, up, side);
    normalise(side);
    double trueUp[3];
    // Perpendicular unit vectors need no normalising after the product. Looking along -z with up
    // (0, 1, 0) gives side (1, 0, 0) and trueUp (0, 1, 0), which leaves m the identity.
    cross(side, forward, trueUp);
    Mat4 m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = float(side[i]);
        m[i * 4 + 1] = float(trueUp[i]);
        m[i * 4 + 2] = float(-forward[i]);
    }
    // The translation is on the right so that it acts first, bringing the eye to the origin before
    // the axes are turned.
    return multiply(m, translationMatrix(float(-eyeX), float(-eyeY), float(-eyeZ)));
}

std::array<float, 4> transformPoint(const Mat4& m, float x, float y, float z, float w) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12] * w, m[1] * x + m[5] * y + m[9] * z + m[13] * w,
            m[2] * x + m[6] * y + m[10] * z + m[14] * w, m[3] * x + m[7] * y + m[11] * z + m[15] * w};
}

std::array<float, 9> normalMatrix(const Mat4& mv) {
    // Upper 3x3 as a[row][column].
    const double a00 = mv[0], a01 = mv[4], a02 = mv[8];
    const double a10 = mv[1], a11 = mv[5], a12 = mv[9];
    const double a20 = mv[2], a21 = mv[6], a22 = mv[10];
    // Cofactors with their signs folded in. For a scale of (2, 1, 1) the diagonal ones are 1, 2
    // and 2 and det is 2, so the result has 0.5, 1, 1 on its diagonal.
    const double c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
    const double c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
    const double c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
    const double det = a00 * c00 + a01 * c01 + a02 * c02;
    if (det == 0.0) return {};
    // The inverse transpose is the cofactor matrix over the determinant; (row r, column c) at [c * 3 + r].
    return {float(c00 / det), float(c10 / det), float(c20 / det), float(c01 / det), float(c11 / det),
            float(c21 / det), float(c02 / det), float(c12 / det), float(c22 / det)};
}

}  // namespace vesk::webgl
