// For the scene tests on Mesa: what a scene's draw sends down the pipeline, caught in GL feedback
// mode (every primitive with its window coordinates and colour, before fog and texturing), either
// as it lands in the window or, through a flat projection, turned back into eye coordinates; and a
// small double-precision model of the fixed-function modelview (look-at, rotations, translations,
// scales) to predict where it should land.
#pragma once

#include "platform/gl.h"
#include "state/vec3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace vesk::test {

struct FedVertex {
    float x, y, z;        // window coordinates, depth 0..1
    float r, g, b, a;     // the vertex colour
    float s = 0, t = 0;   // texture coordinate (GL_3D_COLOR_TEXTURE feedback only)
    Vec3 eye{};           // eye coordinates (captureEyeSpace only)

    std::array<float, 4> colour() const { return {r, g, b, a}; }
};

struct FedPrimitive {
    GLenum token;  // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN or GL_POINT_TOKEN
    std::vector<FedVertex> vertices;

    // The mean of the vertices: the centre of a joined quad.
    float centreX() const {
        float sum = 0;
        for (const FedVertex& v : vertices) sum += v.x;
        return sum / static_cast<float>(vertices.size());
    }
    float centreY() const {
        float sum = 0;
        for (const FedVertex& v : vertices) sum += v.y;
        return sum / static_cast<float>(vertices.size());
    }
};

// Runs `draw` in feedback mode and reads back every primitive it produced. `type` is
// GL_3D_COLOR_TEXTURE (x y z, r g b a, s t r q a vertex) or GL_3D_COLOR (x y z, r g b a);
// `capacity` floats must hold everything the draw sends.
inline std::vector<FedPrimitive> feedback(const std::function<void()>& draw, size_t capacity = 1 << 20,
                                          GLenum type = GL_3D_COLOR_TEXTURE) {
    const int stride = type == GL_3D_COLOR_TEXTURE ? 11 : 7;
    std::vector<GLfloat> buffer(capacity);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    std::vector<FedPrimitive> primitives;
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
        for (int k = 0; k < count; ++k, i += stride) {
            const GLfloat* f = &buffer[i];
            FedVertex v{f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
            if (stride == 11) {
                v.s = f[7];
                v.t = f[8];
            }
            p.vertices.push_back(v);
        }
        primitives.push_back(std::move(p));
    }
    return primitives;
}

// Mesa feeds a quad back as two triangles: joins each pair back into one primitive holding the
// quad's distinct corners (found again by their texture coordinates).
inline std::vector<FedPrimitive> joinQuads(const std::vector<FedPrimitive>& triangles) {
    std::vector<FedPrimitive> quads;
    EXPECT_EQ(triangles.size() % 2, 0u) << "a quad fed back in other than two triangles";
    for (size_t i = 0; i + 1 < triangles.size(); i += 2) {
        FedPrimitive quad{GL_POLYGON_TOKEN, {}};
        for (size_t k = i; k <= i + 1; ++k)
            for (const FedVertex& v : triangles[k].vertices) {
                bool seen = false;
                for (const FedVertex& q : quad.vertices) seen |= q.s == v.s && q.t == v.t;
                if (!seen) quad.vertices.push_back(v);
            }
        quads.push_back(std::move(quad));
    }
    return quads;
}

// The corner of a joined quad with texture coordinate (s, t), or null.
inline const FedVertex* cornerAt(const FedPrimitive& quad, float s, float t) {
    for (const FedVertex& v : quad.vertices)
        if (v.s == s && v.t == t) return &v;
    return nullptr;
}

// ---- Eye coordinates ----

// The flat projection of the eye-space captures: eye coordinates -extent..extent on every axis map
// onto a kFeedbackViewport-pixel square, so nothing a scene draws within `extent` of the eye is
// clipped. The fed-back window coordinates are then eye coordinates up to a scale.
constexpr float kEyeExtent = 100.0f;
constexpr int kFeedbackViewport = 1000;

// Window coordinates come back through a 1000-pixel viewport over 200 units.
constexpr float kEyeTolerance = 2e-3f;

// Replaces the projection with the flat capture projection and the viewport with the capture's;
// leaves the modelview current.
inline void useEyeSpaceProjection(float extent = kEyeExtent) {
    glViewport(0, 0, kFeedbackViewport, kFeedbackViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
}

// Runs `draw` in feedback mode (GL_3D_COLOR unless told) under the flat projection of `extent` set
// up by useEyeSpaceProjection, and gives each vertex its eye coordinates.
inline std::vector<FedPrimitive> captureEyeSpace(const std::function<void()>& draw, size_t floats = 1 << 20,
                                                 float extent = kEyeExtent, GLenum type = GL_3D_COLOR) {
    std::vector<FedPrimitive> primitives = feedback(draw, floats, type);
    const float scale = 2 * extent / kFeedbackViewport;
    for (FedPrimitive& p : primitives)
        for (FedVertex& v : p.vertices) v.eye = {v.x * scale - extent, v.y * scale - extent, -(2 * v.z - 1) * extent};
    return primitives;
}

inline bool nearEye(const Vec3& a, const Vec3& b, float tolerance = kEyeTolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}

// ---- The modelview, predicted ----

// A modelview matrix in double precision, column-major like GL's, built by the same right
// multiplications as gluLookAt, glRotatef, glTranslatef and glScalef, to predict where a scene's
// camera and transforms leave the current matrix.
struct ModelviewModel {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    ModelviewModel& multiply(const std::array<double, 16>& b) {
        std::array<double, 16> r{};
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                for (int k = 0; k < 4; ++k) r[col * 4 + row] += m[k * 4 + row] * b[col * 4 + k];
        m = r;
        return *this;
    }

    // The camera at `eye` looking at `target` with `up`: rows side, true up and back, then the
    // eye moved to the origin.
    ModelviewModel& lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
        double f[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
        normalise(f);
        double s[3] = {f[1] * up.z - f[2] * up.y, f[2] * up.x - f[0] * up.z, f[0] * up.y - f[1] * up.x};
        normalise(s);
        const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
        multiply({s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1});
        return translate(-eye.x, -eye.y, -eye.z);
    }

    ModelviewModel& translate(double x, double y, double z) {
        return multiply({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
    }

    ModelviewModel& scale(double x, double y, double z) {
        return multiply({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
    }

    // About one of the axes (0 = x, 1 = y, 2 = z), counter-clockwise looking down the axis.
    ModelviewModel& rotate(double degrees, int axis) {
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        if (axis == 0) return multiply({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
        if (axis == 1) return multiply({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
        return multiply({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }

    // Counter-clockwise by `degrees` about the axis (x, y, z), which need not be of unit length.
    ModelviewModel& rotate(double degrees, double x, double y, double z) {
        double axis[3] = {x, y, z};
        normalise(axis);
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a), t = 1 - c;
        x = axis[0], y = axis[1], z = axis[2];
        return multiply({t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,  //
                         t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,  //
                         t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,  //
                         0, 0, 0, 1});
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

// The current GL modelview matrix against a model: rotation part within `tolerance`, translation
// within `tolerance` times the translation's size (at least 1).
inline void expectModelview(const ModelviewModel& expected, double tolerance = 1e-5) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const double reach = std::fmax(1.0, std::fabs(expected.m[12]) + std::fabs(expected.m[13]) + std::fabs(expected.m[14]));
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected.m[i], i >= 12 ? tolerance * reach : tolerance) << "modelview entry " << i;
    }
}

}  // namespace vesk::test
