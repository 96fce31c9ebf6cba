// What the tests of the screen-space picture, cards and discs scenes share: a headless GL context,
// stand-in texture sets whose every texture says where it is sampled and which texture it is, the
// GL state a scene leaves, and pixel reads.
//
// Every stand-in texture is 256 x 256 with red = column and green = row (so a pixel's red and green
// are 255 s and 255 t of the sampled texture coordinate) and a blue that names it.
#pragma once

#include "platform/gl.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"
#include "texgen/texture.h"
#include "texgen/texture_upload.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vesk::test {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kStandInSize = 256;

// The blue that names texture `index` of set `set` (sets 0, 1, 2 and 4), and the scene target.
constexpr int standInBlue(int set, int index) { return 10 + 6 * (8 * (set == 4 ? 3 : set) + index); }
constexpr int kSceneTargetBlue = 250;

inline void makeStandIn(Texture& texture, int blue) {
    texture.allocate(kStandInSize, kStandInSize);
    for (int y = 0; y < kStandInSize; ++y)
        for (int x = 0; x < kStandInSize; ++x)
            texture.pixels[y * kStandInSize + x] = 0xFF000000u | static_cast<uint32_t>(blue) << 16 |
                                                   static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
    upload(texture);
}

// Opens GL once and puts the stand-in sets 0, 1, 2 and 4 and a stand-in scene target into appState.
inline bool openFlatSceneGL() {
    static bool ready = false;
    if (ready) return true;
    if (!openHeadlessGL(kWindowWidth, kWindowHeight)) return false;
    static std::array<TextureSet, 5> sets;
    for (int set : {0, 1, 2, 4}) {
        for (int index = 0; index < TextureSet::size; ++index)
            makeStandIn(sets[set].textures[index], standInBlue(set, index));
        appState.textureSets[set] = &sets[set];
    }
    static Texture sceneTarget;
    makeStandIn(sceneTarget, kSceneTargetBlue);
    appState.sceneTexture = sceneTarget.glName;
    ready = true;
    return true;
}

// The frame contract the main loop sets up: the 45-degree perspective, identity modelview current.
inline void setUpFrameMatrices() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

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

inline GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

inline bool depthWritesOn() {
    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    return mask == GL_TRUE;
}

// The matrices a flat scene leaves: the projection as found, both stacks back at one matrix, the
// modelview current.
inline void expectMatricesRestored(const Matrix& projectionBefore) {
    EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(integerState(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(integerState(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_TRUE(currentMatrix(GL_PROJECTION_MATRIX) == projectionBefore) << "the projection was not restored";
}

// What every full-screen picture scene leaves: the matrices as above with an identity modelview,
// the depth test off and depth writes on, texturing and blending on.
inline void expectPictureSceneState(const Matrix& projectionBefore) {
    expectMatricesRestored(projectionBefore);
    EXPECT_TRUE(isIdentity(currentMatrix(GL_MODELVIEW_MATRIX)));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(depthWritesOn());
    EXPECT_TRUE(enabled(GL_TEXTURE_2D));
    EXPECT_TRUE(enabled(GL_BLEND));
}

// A pixel of the window, y counted from the bottom, as floats 0..255.
struct Colour {
    float r, g, b;
};
inline Colour pixelAt(int x, int y) {
    const Rgba p = readPixel(x, y);
    return {static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b)};
}

inline void clearWindow(float grey) {
    glClearColor(grey, grey, grey, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The texel value a linear sample at s reads from the stand-in's red ramp (texel x holds x): the
// ramp through the texel centres, s 256 - 0.5, inside 0..255.
inline float sampledTexel(float s) { return std::fmin(255.0f, std::fmax(0.0f, s * kStandInSize - 0.5f)); }

// A scene generator state whose next randomFloat is at least `threshold` (or, with atLeast false,
// below it); the first such state counting up from 1.
inline uint32_t seedWithNextDraw(bool atLeast, float threshold) {
    for (uint32_t seed = 1;; ++seed) {
        setRandomSeed(seed);
        if ((randomFloat() >= threshold) == atLeast) return seed;
    }
}

// A scene generator state whose next `frames` draws are all at least `threshold`.
inline uint32_t seedWithTintedFrames(int frames, float threshold) {
    for (uint32_t seed = 1;; ++seed) {
        setRandomSeed(seed);
        int tinted = 0;
        while (tinted < frames && randomFloat() >= threshold) ++tinted;
        if (tinted == frames) return seed;
    }
}

// Draws frames until both tints have been seen at least twice, replaying the scene generator
// beside the scene: each frame must take exactly one draw, and the picture (read at window pixel
// (123, 77)) must be black exactly when that draw is below `threshold`.
inline void expectTintPerFrame(float threshold, const std::function<void()>& drawFrame) {
    setRandomSeed(kSceneRandomStartState);
    int tinted = 0, black = 0;
    for (int frame = 0; frame < 400 && (tinted < 2 || black < 2); ++frame) {
        const uint32_t before = randomState();
        const bool expectTinted = randomFloat() >= threshold;
        const uint32_t afterOneDraw = randomState();
        setRandomSeed(before);
        drawFrame();
        ASSERT_EQ(randomState(), afterOneDraw) << "frame " << frame << " did not take exactly one draw";
        const Colour seen = pixelAt(123, 77);
        if (expectTinted) {
            EXPECT_GT(seen.r + seen.g + seen.b, 30.0f) << "frame " << frame << " should be tinted";
            ++tinted;
        } else {
            EXPECT_EQ(seen.r + seen.g + seen.b, 0.0f) << "frame " << frame << " should be black";
            ++black;
        }
    }
    EXPECT_GE(tinted, 2);
    EXPECT_GE(black, 2);
}

}  // namespace vesk::test
