// What the lathe, lathe wire and solids scene tests share on Mesa: the frame the main loop sets up,
// plain one-colour textures, the whole window read back, the state a scene leaves, and the
// primitives a draw sends down the pipeline (GL feedback) with their eye coordinates.
#pragma once

#include "platform/gl.h"
#include "scenes/vec3.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <array>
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

// The current modelview matrix applied to a point.
inline Vec3 toEye(const Vec3& p) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

}  // namespace vesk::test
