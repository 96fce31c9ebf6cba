// Shared set-up of the render tests: a headless Mesa context with the extensions loaded and the
// three programs built (once per process), and helpers to fill and read the 1024 x 1024 targets.
#pragma once

#include "state/app_state.h"
#include "platform/gl.h"
#include "render/extension_loader.h"
#include "render/render_targets.h"
#include "render/shader_programs.h"
#include "tests/support/headless_gl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vesk::test {

// The window is deliberately not 1024 x 1024, so target and window viewports differ.
constexpr int kWindowWidth = 640, kWindowHeight = 480;
constexpr int kTarget = kRenderTargetSize;

struct Pixel {
    int r, g, b, a;
};

// RGBA8 pixels, rows from the bottom.
class Image {
public:
    Image(int width, int height) : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4) {}
    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* data() { return bytes_.data(); }
    Pixel at(int x, int y) const {
        const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Pixel v) {
        uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
        p[0] = static_cast<uint8_t>(v.r);
        p[1] = static_cast<uint8_t>(v.g);
        p[2] = static_cast<uint8_t>(v.b);
        p[3] = static_cast<uint8_t>(v.a);
    }

private:
    int width_, height_;
    std::vector<uint8_t> bytes_;
};

// A picture whose red and green rise slowly across x and y (so a shift shows as a change of
// value) and whose blue is a coarse checkerboard (so a scaled or flipped picture shows).
inline Pixel patternAt(int x, int y) { return {x / 4, y / 4, ((x / 32 + y / 32) & 1) ? 240 : 16, 200}; }

inline Image patternImage(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.set(x, y, patternAt(x, y));
    return image;
}

inline void uploadImage(GLuint texture, Image& image) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.data());
}

// A new texture holding `image`, linear filters and no mipmaps (so it is complete), left bound.
inline GLuint makeTexture(Image& image) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    return texture;
}

// Reads what is bound for drawing now (a target or the window's back buffer).
inline Image readBound(int width, int height) {
    Image image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    return image;
}

inline Image readTarget(GLuint texture) {
    bindTextureFBO(texture);
    return readBound(kTarget, kTarget);
}

inline Image readWindow() {
    unbindFBO();
    glReadBuffer(GL_BACK);
    return readBound(kWindowWidth, kWindowHeight);
}

inline void fillTarget(GLuint texture, float r, float g, float b, float a) {
    bindTextureFBO(texture);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

inline int getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openHeadlessGL(kWindowWidth, kWindowHeight)) << "no headless GL context on Mesa";
        static bool loaded = false;
        if (!loaded) {
            loadGLExtensions();
            buildShaderPrograms();
            loaded = true;
        }
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

}  // namespace vesk::test
