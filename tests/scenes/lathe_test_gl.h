// What the lathe, lathe wire and solids scene tests share on Mesa: the frame the main loop sets up,
// plain one-colour textures, the whole window read back, the state a scene leaves, and the
// primitives a draw sends down the pipeline (GL feedback) with their eye coordinates.
#pragma once

#include "platform/gl.h"
#include "scenes/vec3.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace vesk::test {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;

// Opens GL (once) and sets the frame contract: the whole window, the 45-degree perspective with
// aspect 4/3, the identity modelview current; colour and depth cleared to `grey`.
inline bool beginSceneFrame(float grey) {
    if (!openHeadlessGL(kFrameWidth, kFrameHeight)) return false;
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(grey, grey, grey, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// A 1 x 1 texture of one opaque colour, complete without mipmaps; left bound.
inline GLuint makeSolidTexture(uint8_t r, uint8_t g, uint8_t b) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const uint8_t texel[4] = {r, g, b, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The window's pixels, bottom row first.
inline std::vector<Rgb> readFrame() {
    std::vector<uint8_t> bytes(static_cast<size_t>(kFrameWidth) * kFrameHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<Rgb> pixels;
    pixels.reserve(bytes.size() / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return pixels;
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

// The primitives a draw produced, caught in feedback mode through a flat projection of
// -kEyeExtent..kEyeExtent on every axis, so the fed-back positions are eye coordinates.
constexpr float kEyeExtent = 400.0f;
constexpr int kFeedbackViewport = 1000;

struct FedPrimitive {
    GLenum token;               // GL_POLYGON_TOKEN, GL_LINE_TOKEN or GL_LINE_RESET_TOKEN
    std::vector<Vec3> eye;      // its vertices in eye coordinates
    std::vector<std::array<float, 4>> colours;
};

inline std::vector<FedPrimitive> captureEyeSpace(const std::function<void()>& draw) {
    glViewport(0, 0, kFeedbackViewport, kFeedbackViewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kEyeExtent, kEyeExtent, -kEyeExtent, kEyeExtent, -kEyeExtent, kEyeExtent);
    glMatrixMode(GL_MODELVIEW);
    std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    const float scale = 2 * kEyeExtent / kFeedbackViewport;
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
        for (int k = 0; k < count; ++k, i += 7) {
            p.eye.push_back({buffer[i] * scale - kEyeExtent, buffer[i + 1] * scale - kEyeExtent,
                             -(2 * buffer[i + 2] - 1) * kEyeExtent});
            p.colours.push_back({buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]});
        }
        primitives.push_back(std::move(p));
    }
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    return primitives;
}

// Window coordinates come back through a 1000-pixel viewport over 800 units.
constexpr float kEyeTolerance = 0.01f;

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
