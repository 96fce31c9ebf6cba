// The post-processing passes on Mesa, read back pixel by pixel: wave, displace and copy into
// postTexture, band onto the window; the uniform look-ups each pass makes; the GL state it leaves.
#include "render/post_passes.h"
#include "render_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vesk::test {
namespace {

// Draws the post-processing passes and compares the pixels read back with the same arithmetic
// redone on the CPU. The fixture puts a known pattern in the scene texture before each test, so
// the red and green of a result tell which texel was looked up. A picture test calls a draw
// function, reads postTexture or the window into an Image and checks it against the formula; the
// last two tests watch the uniform look-ups and the GL state instead. The tests share appState and
// its GL state, which outlive a single test.
constexpr float kShaderPi = 3.14159f;  // the sources' own pi

// The pattern is uploaded again for every test because some tests overwrite sceneTexture with flat
// colours.
class PostPassesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the upload would run with no GL context.
        if (HasFatalFailure()) return;
        Image pattern = patternImage(kTarget);
        uploadImage(appState.sceneTexture, pattern);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
};

// Where a pixel of the target reads its source, in texels, from a texture coordinate.
float texel(float coordinate) { return coordinate * kTarget - 0.5f; }
// Inverse of texel(): pixel 0 has its centre at 0.5 / 1024, which texel() turns back into 0. An
// unshifted look-up therefore lands exactly on a texel and filtering mixes in no neighbour.
float pixelCentre(int pixel) { return (static_cast<float>(pixel) + 0.5f) / kTarget; }

// The pattern's slowly rising red and green read with linear filtering at a texel position; the
// staircase of x / 4 makes this exact to within about one step.
float smoothChannel(float texelPosition) { return std::clamp(texelPosition, 0.0f, 1023.0f) / 4.0f; }

// Compares red and green to within `tolerance`, and the whole pixel exactly when `white`.
void expectSample(Pixel p, bool white, float r, float g, float tolerance, const std::string& where) {
    // The whitened outside is a constant, so it is compared exactly; r and g are ignored in that
    // case.
    if (white) {
        EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255 && p.a == 0)
            << where << ": want transparent white, got " << p.r << "," << p.g << "," << p.b << "," << p.a;
        return;
    }
    EXPECT_NEAR(p.r, r, tolerance) << where;
    EXPECT_NEAR(p.g, g, tolerance) << where;
    // The pattern's alpha is 200 everywhere, so an alpha of 0 here would mean the pixel was
    // treated as outside the square.
    EXPECT_NE(p.a, 0) << where;
}

// With zero phases and amplitudes the look-up is the pixel's own centre. Even the border pixels
// lie half a texel inside the square, so none may turn white.
TEST_F(PostPassesTest, WavePassWithAllUniformsZeroPassesThePictureThrough) {
    drawWavePass(0, 0, 0, 0, 0, 0);
    Image post = readTarget(appState.postTexture);
    int worst = 0;
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x) {
            const Pixel got = post.at(x, y), want = patternAt(x, y);
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                              std::abs(got.a - want.a)});
        }
    // One check on the maximum covers every pixel of the target, so a broken pass reports one
    // failure and not up to a million.
    EXPECT_LE(worst, 1) << "largest channel difference from the scene picture";
    unbindFBO();
}

TEST_F(PostPassesTest, WavePassShiftsEachCoordinateBySineOfTheOtherAndWhitensOutside) {
    struct Case {
        float xfreq, yfreq, xphase, yphase, xamp, yamp;
    };
    // xphase moves the y coordinate and yphase the x coordinate; xfreq sets the frequency along y
    // of the x shift.
    // Even a small amplitude pushes part of the border out of the square.
    for (Case c : {Case{1, 0, 0, 0, 0.25f, 0}, Case{0, 2, 0, 0, 0, 0.1f}, Case{0, 0, 0.5f, 0, 0, 0},
                   Case{0, 0, 0, -0.3f, 0, 0}, Case{3, 1, 0.05f, 0.02f, 0.1f, 0.2f}, Case{1, 1, 0, 0, 5, 5},
                   Case{2, 3, 0, 0, 0.01f, 0.01f}}) {
        SCOPED_TRACE(testing::Message() << "freq " << c.xfreq << "," << c.yfreq << " phase " << c.xphase << ","
                                        << c.yphase << " amp " << c.xamp << "," << c.yamp);
        drawWavePass(c.xfreq, c.yfreq, c.xphase, c.yphase, c.xamp, c.yamp);
        Image post = readTarget(appState.postTexture);
        bool sawWhite = false;
        for (int y = 3; y < kTarget; y += 41)
            for (int x = 5; x < kTarget; x += 37) {
                const float cx = pixelCentre(x), cy = pixelCentre(y);
                // For the first case (xfreq 1, xamp 0.25) the sine is about 1 at half height, so a
                // = cx + 0.25 and the columns with cx above 0.75 turn white there; near the top
                // and bottom rows the sine is about 0 and the picture stays in place.
                const float a = c.yphase + cx + std::sin(cy * kShaderPi * c.xfreq) * c.xamp;
                const float b = c.xphase + cy + std::sin(cx * kShaderPi * c.yfreq) * c.yamp;
                // Too close to the edge of the unit square to say which side a float lands on.
                const float margin = 2.0f / kTarget;
                // The margin is two texels wide. A sample inside it is skipped, since float
                // rounding on the GPU and here could disagree about white or picture.
                if (std::abs(a) < margin || std::abs(a - 1) < margin || std::abs(b) < margin ||
                    std::abs(b - 1) < margin)
                    continue;
                const bool white = a < 0 || a > 1 || b < 0 || b > 1;
                sawWhite |= white;
                // The tolerance has two parts: the x / 4 staircase lies up to 0.75 below the
                // straight line (texel 3 stores 0, the line gives 0.75), and rounding to 8 bits
                // adds up to 0.5.
                expectSample(post.at(x, y), white, smoothChannel(texel(a)), smoothChannel(texel(b)), 1.5f,
                             "pixel " + std::to_string(x) + "," + std::to_string(y));
            }
        // Guards against a grid that misses the white area. The tightest case is amplitude 0.01:
        // column 5 has cx of about 0.0054, which the sine moves to about -0.0046 near cy = 0.75,
        // just beyond the margin.
        EXPECT_TRUE(sawWhite) << "the border must fill with transparent white";
    }
    unbindFBO();
}

// The amount is 0.3, not 0, so an offset taken from anywhere would show as a moved picture.
TEST_F(PostPassesTest, DisplacePassWithTextureZeroOnlyScalesPictureAndAlpha) {
    for (float alpha : {0.45f, 1.0f, 0.0f}) {
        SCOPED_TRACE(alpha);
        drawDisplacePass(0, 0.3f, alpha);
        Image post = readTarget(appState.postTexture);
        int worst = 0;
        for (int y = 0; y < kTarget; y += 3)
            for (int x = 0; x < kTarget; x += 3) {
                const Pixel got = post.at(x, y), want = patternAt(x, y);
                // Alpha multiplies all four channels, the picture's own alpha included: at 0.45
                // the stored 200 becomes 90 and a blue of 240 becomes 108.
                auto scaled = [&](int v) { return static_cast<int>(std::lround(v * alpha)); };
                worst = std::max({worst, std::abs(got.r - scaled(want.r)), std::abs(got.g - scaled(want.g)),
                                  std::abs(got.b - scaled(want.b)), std::abs(got.a - scaled(want.a))});
            }
        EXPECT_LE(worst, 1) << "largest difference from the scene picture times alpha";
    }
    unbindFBO();
}

TEST_F(PostPassesTest, DisplacePassMovesTheLookupByTheMapsRedAndGreen) {
    // A map of constant (128, 64, 0): offsets 128/255 and 64/255 of the unit square, times amount.
    Image mapImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) mapImage.set(x, y, {128, 64, 0, 255});
    // Every texel of the map is the same, so neither its 64 x 64 size nor the filtering affects
    // the offset.
    const GLuint map = makeTexture(mapImage);

    const float amount = 0.2f;
    drawDisplacePass(map, amount, 1.0f);
    Image post = readTarget(appState.postTexture);
    // In texels of the target this is a shift of about 102.8 across and 51.4 up, so pixel 11
    // should show a red near (11 + 102.8) / 4 = 28.5.
    const float dx = 128.0f / 255 * amount, dy = 64.0f / 255 * amount;
    // Stopping at 900 keeps the shifted look-up below texel 1003, so the result does not depend on
    // how the texture wraps at its edge.
    for (int y = 7; y < 900; y += 53)
        for (int x = 11; x < 900; x += 47) {
            const float a = pixelCentre(x) + dx, b = pixelCentre(y) + dy;
            expectSample(post.at(x, y), false, smoothChannel(texel(a)), smoothChannel(texel(b)), 1.5f,
                         "pixel " + std::to_string(x) + "," + std::to_string(y));
        }
    unbindFBO();
    glDeleteTextures(1, &map);
}

TEST_F(PostPassesTest, CopyPassCopiesTheGivenTexture) {
    Image picture(kTarget, kTarget);
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x) {
            // Red and green are swapped and one is inverted, and alpha runs from 60 to 159 where
            // the scene has a fixed 200, so a pass that read sceneTexture or dropped alpha would
            // fail.
            const Pixel p = patternAt(x, y);
            picture.set(x, y, {p.g, 255 - p.r, p.b, 60 + (x + y) % 100});  // unlike the scene picture
        }
    const GLuint source = makeTexture(picture);

    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);  // the pass sets white itself
    drawCopyPass(source);
    Image post = readTarget(appState.postTexture);
    int worst = 0;
    for (int y = 0; y < kTarget; y += 2)
        for (int x = 0; x < kTarget; x += 2) {
            const Pixel got = post.at(x, y), want = picture.at(x, y);
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                              std::abs(got.a - want.a)});
        }
    EXPECT_LE(worst, 1) << "largest channel difference from the source texture";
    unbindFBO();
    glDeleteTextures(1, &source);
}

TEST_F(PostPassesTest, BandPassFoldsRedAndGreenOntoTheWholeWindow) {
    struct Case {
        int times;
        float r, g, b, a;
    };
    std::vector<Case> cases;
    for (int times : {1, 2, 3})
        for (float v : {0.0f, 0.1f, 0.25f, 0.45f, 0.5f, 0.7f, 0.9f, 1.0f})
            cases.push_back({times, v, 1.0f - v * 0.8f, v * 0.5f, 0.25f + v * 0.5f});
    // The inner fold is capped at 0.4, so with times 1 the outer sine cannot exceed sin(0.4 pi),
    // about 0.951. The bound holds for times 1 only: with times 2 a fold of 0.25 already reaches
    // 1.
    const float top = std::sin(0.4f * 3.14159265f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "times " << c.times << " colour " << c.r << "," << c.g);
        fillTarget(appState.sceneTexture, 0.3f, 0.6f, 0.9f, 1.0f);  // must not show
        fillTarget(appState.postTexture, c.r, c.g, c.b, c.a);
        drawBandPass(c.times);
        Image window = readWindow();

        // What the target stored, then the band source's arithmetic.
        const Pixel stored = readTarget(appState.postTexture).at(0, 0);
        // The expectation starts from the stored bytes, not from c.r and c.g, because the two
        // nested sines magnify the 8-bit rounding: at times 3 by up to (3 pi) squared, about 89,
        // which turns half a step into as much as 44 steps.
        const float r = stored.r / 255.0f, g = stored.g / 255.0f;
        // Red is folded twice, green once. With times 1, a red of 0.5 gives a sine of about 1, is
        // capped to 0.4 and ends near 0.951, or 243 of 255; a red of 0 ends at the floor of 0.45,
        // about 115.
        const float fold = std::min(std::abs(std::sin(kShaderPi * r * c.times)), 0.4f);
        const float red = std::max(std::abs(std::sin(kShaderPi * fold * c.times)), 0.45f);
        const float green = std::abs(std::sin(kShaderPi * g * c.times));
        if (c.times == 1) {
            EXPECT_GE(red, 0.45f);
            EXPECT_LE(red, top + 1e-6f);
        }
        for (std::array<int, 2> at : {std::array<int, 2>{0, 0}, {kWindowWidth - 1, kWindowHeight - 1},
                                      {kWindowWidth / 2, kWindowHeight / 3}}) {
            const Pixel p = window.at(at[0], at[1]);
            SCOPED_TRACE(testing::Message() << "window pixel " << at[0] << "," << at[1]);
            EXPECT_NEAR(p.r, red * 255, 1.0f);
            EXPECT_NEAR(p.g, green * 255, 1.0f);
            EXPECT_NEAR(p.b, stored.b, 1.0f) << "blue passes unchanged";
            EXPECT_NEAR(p.a, stored.a, 1.0f) << "alpha passes unchanged";
        }
    }
}

TEST_F(PostPassesTest, SceneIsStretchedOverTheWholeWindowWhateverItsShape) {
    // The scene's left half has green 0, its right half green 0.5, which the band pass turns into
    // 0 and 1: the window shows the split at its own middle, the 1024-wide picture stretched.
    fillTarget(appState.sceneTexture, 0, 0, 0, 1);
    beginOrtho(1, 1);
    // An earlier pass may have left texturing on, which would mix a bound texture into the plain
    // green.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0, 0.5f, 0);
    glBegin(GL_QUADS);
    glVertex2f(0.5f, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0.5f, 1);
    glEnd();
    endOrtho();

    drawCopyPass(appState.sceneTexture);
    drawBandPass(1);
    Image window = readWindow();
    for (int y : {0, kWindowHeight / 2, kWindowHeight - 1}) {
        EXPECT_LE(window.at(0, y).g, 1) << "row " << y;
        // The split falls at column 320. Each window pixel spans 1.6 texels, so column 318 reads
        // near texel 509 and column 321 near 514, both clear of the seam at 511 and 512 where
        // filtering would mix the halves.
        EXPECT_LE(window.at(kWindowWidth / 2 - 2, y).g, 1) << "row " << y;
        EXPECT_GE(window.at(kWindowWidth / 2 + 1, y).g, 254) << "row " << y;
        EXPECT_GE(window.at(kWindowWidth - 1, y).g, 254) << "row " << y;
    }
}

// Records the names of the uniforms looked up, then asks the real entry point.
std::vector<std::string> lookedUp;
// The entry point is a plain function pointer that cannot carry captures, so the recorder keeps
// its state at namespace scope.
PFNGLGETUNIFORMLOCATIONARBPROC realLookup = nullptr;
// The signature and APIENTRY must match the real entry point, because the passes call this through
// the same pointer type.
GLint APIENTRY recordingLookup(GLhandleARB program, const GLcharARB* name) {
    lookedUp.emplace_back(name);
    return realLookup(program, name);
}

TEST_F(PostPassesTest, EveryUniformIsLookedUpByNameEachTimeItIsSet) {
    realLookup = appState.glExt.glGetUniformLocationARB;
    appState.glExt.glGetUniformLocationARB = recordingLookup;
    struct Case {
        const char* pass;
        std::function<void()> draw;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"displace", [] { drawDisplacePass(0, 0.1f, 1); }, {"displace_amount", "alpha", "texunit0", "texunit1"}},
        {"wave", [] { drawWavePass(1, 2, 0, 0, 0.1f, 0.1f); }, {"xfreq", "yfreq", "xphase", "yphase", "xamp", "yamp", "tex"}},
        {"copy", [] { drawCopyPass(appState.sceneTexture); }, {}},
        {"band", [] { drawBandPass(1); }, {"times", "tex"}},
    };
    for (int frame = 0; frame < 2; ++frame)  // the second time looks them all up again
        for (const Case& c : cases) {
            lookedUp.clear();
            c.draw();
            // Comparing whole vectors also pins the order and number of look-ups, so a location
            // cached after the first frame would fail in the second.
            EXPECT_EQ(lookedUp, c.names) << c.pass << " pass, frame " << frame;
        }
    // The checks above are EXPECTs, which do not return early, so a mismatch still reaches this
    // line and later tests get the real function.
    appState.glExt.glGetUniformLocationARB = realLookup;
}

// Holds only what differs between the passes; the test asserts the rest of the state alike for
// each of them.
struct StateAfter {
    bool depthTest;
    int framebuffer;  // 0: the window; 1: fbo with postTexture
    bool modelviewRestored;  // the copy pass gives back the matrix it found; the others load identity
};

TEST_F(PostPassesTest, EachPassLeavesTheStatedGLState) {
    struct Case {
        const char* pass;
        std::function<void()> draw;
        StateAfter after;
    };
    const std::vector<Case> cases = {
        {"displace", [] { drawDisplacePass(appState.sceneTexture, 0.1f, 0.5f); }, {true, 1, false}},
        {"wave", [] { drawWavePass(1, 1, 0, 0, 0.1f, 0.1f); }, {true, 1, false}},
        {"copy", [] { drawCopyPass(appState.sceneTexture); }, {false, 1, true}},
        {"band", [] { drawBandPass(2); }, {true, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        // What a scene may leave behind.
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        appState.glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Marks the matrix: elements 12 and 14 of the column-major array read 1 and 3 afterwards
        // if it was given back, and 0 if identity was loaded.
        glTranslatef(1, 2, 3);
        const int projectionDepth = getInt(GL_PROJECTION_STACK_DEPTH);
        const int modelviewDepth = getInt(GL_MODELVIEW_STACK_DEPTH);

        c.draw();

        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.after.depthTest ? GL_TRUE : GL_FALSE);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
        EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
        // The texture enable belongs to the active unit, so unit 1 has to be selected to query it.
        // The active unit itself is checked before this switch.
        appState.glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "unit 1 is left off";
        appState.glExt.glActiveTextureARB(GL_TEXTURE0_ARB);

        EXPECT_EQ(getInt(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(getInt(GL_PROJECTION_STACK_DEPTH), projectionDepth);
        EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
        std::array<float, 16> m{};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        EXPECT_FLOAT_EQ(m[12], c.after.modelviewRestored ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(m[14], c.after.modelviewRestored ? 3.0f : 0.0f);

        std::array<float, 4> colour{};
        glGetFloatv(GL_CURRENT_COLOR, colour.data());
        EXPECT_EQ(colour, (std::array<float, 4>{1, 1, 1, 1}));

        std::array<int, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        if (c.after.framebuffer == 0) {
            EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0);
            EXPECT_EQ(viewport, (std::array<int, 4>{0, 0, kWindowWidth, kWindowHeight}));
        } else {
            EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), static_cast<int>(appState.glExt.fbo));
            GLint attached = 0;
            appState.glExt.glGetFramebufferAttachmentParameterivEXT(
                GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &attached);
            // Both targets share one framebuffer object, so the binding alone cannot tell
            // postTexture from sceneTexture; the attachment can.
            EXPECT_EQ(attached, static_cast<GLint>(appState.postTexture));
            EXPECT_EQ(viewport, (std::array<int, 4>{0, 0, kTarget, kTarget}));
        }
    }
    glLoadIdentity();
    unbindFBO();
}

}  // namespace
}  // namespace vesk::test
