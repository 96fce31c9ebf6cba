// For the scene tests: what a scene's draw sends down the pipeline, caught in GL feedback mode and
// turned back into eye coordinates, and a small double-precision model of the fixed-function
// modelview (look-at, rotations, translations) to predict where it should land.
#pragma once

#include "platform/gl.h"
#include "scenes/vec3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace vesk::test {

// The flat projection the captures use: eye coordinates -kEyeExtent..kEyeExtent on every axis map
// onto a kFeedbackViewport-pixel square, so nothing a scene draws near the origin is clipped.
constexpr float kEyeExtent = 100.0f;
constexpr int kFeedbackViewport = 1000;

struct FedVertex {
    Vec3 eye;  // eye coordinates
    float r, g, b, a;
};
struct FedPrimitive {
    GLenum token;  // GL_LINE_TOKEN / GL_LINE_RESET_TOKEN / GL_POLYGON_TOKEN
    std::vector<FedVertex> vertices;
};

// Replaces the projection with the flat capture projection and the viewport with the capture's.
inline void useEyeSpaceProjection() {
    glViewport(0, 0, kFeedbackViewport, kFeedbackViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kEyeExtent, kEyeExtent, -kEyeExtent, kEyeExtent, -kEyeExtent, kEyeExtent);
    glMatrixMode(GL_MODELVIEW);
}

// Runs `draw` in feedback mode (GL_3D_COLOR) and reads back every primitive it produced.
inline std::vector<FedPrimitive> captureEyeSpace(const std::function<void()>& draw, size_t floats = 1 << 20) {
    std::vector<GLfloat> buffer(floats);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    std::vector<FedPrimitive> primitives;
    const float scale = 2 * kEyeExtent / kFeedbackViewport;
    auto vertexAt = [&](GLint& i) {
        FedVertex v;
        v.eye = {buffer[i] * scale - kEyeExtent, buffer[i + 1] * scale - kEyeExtent,
                 -(2 * buffer[i + 2] - 1) * kEyeExtent};
        v.r = buffer[i + 3];
        v.g = buffer[i + 4];
        v.b = buffer[i + 5];
        v.a = buffer[i + 6];
        i += 7;
        return v;
    };
    for (GLint i = 0; i < used;) {
        FedPrimitive p;
        p.token = static_cast<GLenum>(buffer[i++]);
        int count = 0;
        if (p.token == GL_POLYGON_TOKEN) count = static_cast<int>(buffer[i++]);
        else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) count = 2;
        else if (p.token == GL_POINT_TOKEN) count = 1;
        else {
            ADD_FAILURE() << "unexpected feedback token " << p.token;
            break;
        }
        for (int k = 0; k < count; ++k) p.vertices.push_back(vertexAt(i));
        primitives.push_back(std::move(p));
    }
    return primitives;
}

// Window coordinates come back through a 1000-pixel viewport over 200 units.
constexpr float kEyeTolerance = 2e-3f;

inline bool nearEye(const Vec3& a, const Vec3& b, float tolerance = kEyeTolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// A modelview matrix in double precision, column-major like GL's, built by the same right
// multiplications the fixed-function calls make.
struct Modelview {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Modelview& multiply(const std::array<double, 16>& b) {
        std::array<double, 16> r{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k) r[col * 4 + row] += m[k * 4 + row] * b[col * 4 + k];
        m = r;
        return *this;
    }

    // The camera at `eye` looking at `target` with `up`: rows side, true up and back, then the
    // eye moved to the origin.
    Modelview& lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
        double f[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
        normalise(f);
        double u[3] = {up.x, up.y, up.z};
        double s[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2], f[0] * u[1] - f[1] * u[0]};
        normalise(s);
        const double t[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
        multiply({s[0], t[0], -f[0], 0, s[1], t[1], -f[1], 0, s[2], t[2], -f[2], 0, 0, 0, 0, 1});
        return translate(-eye.x, -eye.y, -eye.z);
    }

    Modelview& translate(double x, double y, double z) {
        return multiply({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
    }

    // About one of the axes (0 = x, 1 = y, 2 = z), counter-clockwise looking down the axis.
    Modelview& rotate(double degrees, int axis) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        if (axis == 0) return multiply({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
        if (axis == 1) return multiply({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
        return multiply({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }

    Vec3 apply(const Vec3& p) const {
        return {static_cast<float>(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]),
                static_cast<float>(m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]),
                static_cast<float>(m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14])};
    }

private:
    static void normalise(double* v) {
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int i = 0; i < 3; ++i) v[i] /= len;
    }
};

}  // namespace vesk::test
