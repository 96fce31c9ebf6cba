// For the scene tests that draw in process on Mesa: the frame the main loop and the director set up
// before a scene draws (45-degree perspective at aspect 4/3, identity modelview current), the whole
// colour buffer read back, and the GL state a scene leaves, read the way the tests compare it.
#pragma once

#include "platform/gl.h"
#include "state/vec3.h"
#include "tests/support/headless_gl.h"
#include "texgen/texture_loading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vesk::test {

// The matrices every scene is handed: the 45-degree perspective with aspect 4/3 on the projection
// stack, an identity modelview, the modelview current.
inline void setUpFrameMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Opens the headless width x height window (once per process) and builds the base sprite textures
// (glowTexture, bandedDiscTexture, ringTexture) once, for the scenes that draw with them.
inline bool openSceneGL(int width, int height) {
    static bool built = false;
    if (!openHeadlessGL(width, height)) return false;
    if (!built) {
        buildBaseTextures();
        built = true;
    }
    return true;
}

// The whole width x height window as the viewport, colour cleared to `clear` and depth cleared,
// then the frame matrices.
inline void beginSceneFrame(int width, int height, const std::array<float, 4>& clear = {0, 0, 0, 0}) {
    glViewport(0, 0, width, height);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setUpFrameMatrices();
}

// The colour buffer as RGBA bytes, bottom row first.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at column x, row y counted from the bottom.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline FramePixels readFrame(int width, int height) {
    FramePixels frame;
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

// ---- The state a scene leaves ----

inline GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline GLfloat floatState(GLenum name) {
    GLfloat value = 0;
    glGetFloatv(name, &value);
    return value;
}

inline std::array<float, 4> floatState4(GLenum name) {
    std::array<float, 4> v{};
    glGetFloatv(name, v.data());
    return v;
}

inline bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

inline bool depthWritesOn() {
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

// A GL matrix, compared bit for bit.
struct Matrix {
    std::array<GLfloat, 16> m{};
    bool operator==(const Matrix& o) const { return m == o.m; }
};

inline Matrix currentMatrix(GLenum which) {
    Matrix matrix;
    glGetFloatv(which, matrix.m.data());
    return matrix;
}

inline bool isIdentity(const Matrix& matrix) {
    for (int i = 0; i < 16; ++i)
        if (matrix.m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
    return true;
}

inline std::array<float, 16> currentModelview() { return currentMatrix(GL_MODELVIEW_MATRIX).m; }

// The modelview gluLookAt makes from an identity, computed by GL itself for comparison; the
// current modelview is left as it was.
inline std::array<float, 16> lookAtMatrix(const Vec3& eye, const Vec3& target, const Vec3& up) {
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
    const std::array<float, 16> m = currentModelview();
    glPopMatrix();
    return m;
}

inline void expectMatrixNear(const std::array<float, 16>& actual, const std::array<float, 16>& expected,
                             float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

}  // namespace vesk::test
