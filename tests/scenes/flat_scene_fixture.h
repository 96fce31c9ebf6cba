// What the tests of the screen-space picture, cards and discs scenes share: a headless GL context,
// stand-in texture sets whose every texture says where it is sampled and which texture it is, the
// matrices and state a flat scene leaves, and pixel reads.
//
// Every stand-in texture is 256 x 256 with red = column and green = row (so a pixel's red and green
// are 255 s and 255 t of the sampled texture coordinate) and a blue that names it.
#pragma once

#include "platform/gl.h"
#include "scenes/flat/picture_flicker.h"
#include "scenes/flat/shape_placement.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"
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

// The fixture of the scenes that show the flicker's picked noise picture (flicker, tile grid): the
// stand-ins, the whole window, and the blend (ONE, ZERO) those scenes keep, so the picture replaces
// the window.
class PickedPictureSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openFlatSceneGL()) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);  // the scene keeps it: the picture replaces the window
        appState.frameClock.delta = 0.02f;
    }
};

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

// Draws with the frame matrices and a modelview moved off the identity, and checks that the scene
// leaves both matrices as it found them (for the scenes that draw over the frame's own matrices).
inline void expectMatricesAsFound(const std::function<void()>& draw) {
    setUpFrameMatrices();
    glTranslatef(1, 2, 3);
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    const Matrix modelview = currentMatrix(GL_MODELVIEW_MATRIX);
    draw();
    expectMatricesRestored(projection);
    EXPECT_TRUE(currentMatrix(GL_MODELVIEW_MATRIX) == modelview);
}

// For a picture scene that draws with the blend function as it finds it: draws from blending off,
// the depth test on and the blend function (src, dst), and checks the picture scene's state and
// the blend function unchanged.
inline void expectBlendFunctionKept(GLenum src, GLenum dst, const std::function<void()>& draw) {
    glBlendFunc(src, dst);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    setUpFrameMatrices();
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    draw();
    expectPictureSceneState(projection);
    EXPECT_EQ(integerState(GL_BLEND_SRC), static_cast<GLint>(src));
    EXPECT_EQ(integerState(GL_BLEND_DST), static_cast<GLint>(dst));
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

// For a tinted picture scene that sets the blend (ONE, SRC_COLOR): draws from blending, texturing
// off and the depth test on, over a window of grey 128, with a generator state whose next draw
// tints the picture; checks the picture scene's state, the blend, and the blended pixel at
// (400, 300): over a grey of 128 the blend gives src + 128/255 src, src the tinted stand-in ramp.
inline void expectTintedPictureAddedToGrey(const std::function<void()>& draw) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    setUpFrameMatrices();
    const Matrix projection = currentMatrix(GL_PROJECTION_MATRIX);
    clearWindow(0.5f);
    setRandomSeed(seedWithNextDraw(true, 0.5f));
    draw();
    expectPictureSceneState(projection);
    EXPECT_EQ(integerState(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(integerState(GL_BLEND_DST), GL_SRC_COLOR);
    const float src = kPictureTint * sampledTexel((400 + 0.5f) / kWindowWidth);
    EXPECT_NEAR(pixelAt(400, 300).r, src * (1 + 128.0f / 255), 2.0f);
}

// The shape seeds of the cards and discs layouts, given directly.
inline ShapeSeeds shapeSeeds(int32_t order1, int32_t order2, int32_t order3, int32_t run1) {
    ShapeSeeds s;
    s.order1 = order1;
    s.order2 = order2;
    s.order3 = order3;
    s.run1 = run1;
    return s;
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
