// 4x4 matrices as the fixed-function pipeline keeps them: sixteen floats, column after column, and the
// products glRotatef, glOrtho, gluPerspective and gluLookAt multiply onto the current matrix.
#pragma once

#include <array>

namespace vesk::webgl {

using Mat4 = std::array<float, 16>;  // element (row r, column c) at [c * 4 + r]

Mat4 identityMatrix();
Mat4 multiply(const Mat4& a, const Mat4& b);  // a * b: b is applied to a vertex first

Mat4 translationMatrix(float x, float y, float z);
Mat4 scaleMatrix(float x, float y, float z);
Mat4 rotationMatrix(float angleDegrees, float x, float y, float z);  // about (x, y, z), normalised
Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
Mat4 frustumMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
Mat4 perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar);
Mat4 lookAtMatrix(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                  double upX, double upY, double upZ);

// m * (x, y, z, w)
std::array<float, 4> transformPoint(const Mat4& m, float x, float y, float z, float w);

// The matrix that carries normals into eye space: the inverse transpose of the upper 3x3 of the
// modelview, stored as nine floats column after column. A singular matrix gives all zeros.
std::array<float, 9> normalMatrix(const Mat4& modelview);

}  // namespace vesk::webgl
