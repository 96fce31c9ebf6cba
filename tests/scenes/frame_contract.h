// For the scene tests that draw in process: a headless GL window with the base sprite textures,
// and the frame every scene expects (45-degree perspective at aspect 4/3, identity modelview).
#pragma once

#include "platform/gl.h"
#include "scenes/vec3.h"
#include "tests/support/headless_gl.h"
#include "texgen/texture_loading.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vesk::test {

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

// Opens the window once and builds glowTexture, bandedDiscTexture and ringTexture once.
inline bool openSceneGL() {
    static bool built = false;
    if (!openHeadlessGL(kFrameWidth, kFrameHeight)) return false;
    if (!built) {
        buildBaseTextures();
        built = true;
    }
    return true;
}

// Clears colour and depth to `clear` and sets the matrices the way the main loop leaves them.
inline void beginSceneFrame(const std::array<float, 4>& clear) {
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The whole frame as RGBA bytes, bottom row first.
inline std::vector<uint8_t> readFrame() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kFrameWidth, kFrameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

inline std::array<float, 16> currentModelview() {
    std::array<float, 16> m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

// The modelview gluLookAt makes from an identity, computed by GL itself for comparison.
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

inline GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline std::array<float, 4> floatState4(GLenum name) {
    std::array<float, 4> v{};
    glGetFloatv(name, v.data());
    return v;
}

}  // namespace vesk::test
