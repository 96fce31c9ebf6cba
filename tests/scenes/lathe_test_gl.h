// What the lathe, hermite lathe, lathe wire and solids scene tests share on Mesa beyond the common
// frame and feedback helpers: their small window, plain one-colour textures, the window read back
// as RGB, and an eye-space capture wide enough for the whole wire field.
#pragma once

#include "platform/gl.h"
#include "tests/support/gl_feedback.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace vesk::test {

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 192;

// Opens GL (once) and sets the frame contract on the whole window, colour and depth cleared to `grey`.
inline bool beginLatheFrame(float grey) {
    if (!openHeadlessGL(kFrameWidth, kFrameHeight)) return false;
    beginSceneFrame(kFrameWidth, kFrameHeight, {grey, grey, grey, 0.0f});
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

// The window's pixels without alpha, bottom row first.
inline std::vector<Rgb> readRgbFrame() {
    const FramePixels frame = readFrame(kFrameWidth, kFrameHeight);
    std::vector<Rgb> pixels;
    pixels.reserve(frame.rgba.size() / 4);
    for (size_t i = 0; i < frame.rgba.size(); i += 4) pixels.push_back({frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]});
    return pixels;
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The eye-space capture over -400..400 on every axis (the wire field reaches 50 units and more
// from the eye); the viewport is put back on the window afterwards.
constexpr float kWideEyeExtent = 400.0f;

// Window coordinates come back through a 1000-pixel viewport over 800 units.
constexpr float kWideEyeTolerance = 0.01f;

inline std::vector<FedPrimitive> captureWideEyeSpace(const std::function<void()>& draw) {
    useEyeSpaceProjection(kWideEyeExtent);
    std::vector<FedPrimitive> primitives = captureEyeSpace(draw, 1 << 21, kWideEyeExtent);
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    return primitives;
}

}  // namespace vesk::test
