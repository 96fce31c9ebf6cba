// Uploading on the real Mesa rasterizer: the texture gets a name, linear filters, level 0 as given
// and a whole mipmap chain; the loading steps fill AppState.
#include "state/app_state.h"
#include "platform/gl.h"
#include "tests/support/headless_gl.h"
#include "texgen/base_textures.h"
#include "texgen/layers.h"
#include "texgen/texture_loading.h"
#include "texgen/texture_upload.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// Every test here works on the texture bound to GL_TEXTURE_2D, since the helper takes no name:
// bind first, then read back.
class UploadTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no GL call runs without a
    // context.
    void SetUp() override { ASSERT_TRUE(test::openHeadlessGL(64, 64)) << "no headless GL context on Mesa"; }

    // Reads level lod of the bound texture, one word per texel. The size must be that level's edge
    // length: glGetTexImage writes the whole level and knows nothing of the vector's end.
    static std::vector<uint32_t> level(int lod, int size) {
        std::vector<uint32_t> words(static_cast<size_t>(size) * static_cast<size_t>(size));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, lod, GL_RGBA, GL_UNSIGNED_BYTE, words.data());
        return words;
    }
};

TEST_F(UploadTest, BuildsTheMipmapChainAndKeepsLinearFiltering) {
    Texture texture(256, 256);
    // The width is even, so the parity of i is the parity of the column: even columns opaque red,
    // odd ones blue with zero alpha.
    for (int i = 0; i < 256 * 256; ++i) texture.pixels[i] = (i % 2 == 0) ? 0xFF0000FFu : 0x00FF0000u;
    texture.upload();
    ASSERT_NE(texture.glName, 0u);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The upload has to leave its texture bound, as all the queries below go to the binding and
    // not to a name.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture.glName);

    GLint minFilter = 0, magFilter = 0, wrapS = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    // GL_LINEAR samples level 0 alone, so a mipmap filter would fail here even with the chain
    // complete.
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrapS, GL_REPEAT);

    // 256 >> 8 is 1, the last level; a level that was never defined reports width 0 and fails.
    for (int lod = 0; lod <= 8; ++lod) {
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, lod, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 256 >> lod) << "level " << lod;
    }
    // Level 0 holds the words as given: R, G, B, A bytes in memory order.
    EXPECT_EQ(level(0, 256), std::vector<uint32_t>(texture.pixels, texture.pixels + 256 * 256));
    // Level 1 averages pairs of red and transparent blue columns.
    const std::vector<uint32_t> half = level(1, 128);
    // Word 500 is row 3, column 116, made from base columns 232 (red) and 233 (blue). Red, blue
    // and alpha each average 255 and 0 to 127.5, so the tolerance of 1 admits rounding either way.
    const uint32_t p = half[500];
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 1);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 127, 1);
    EXPECT_NEAR(static_cast<int>(p >> 24), 127, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UploadTest, LoadingStepsFillAppStateAndUploadAllButSetThree) {
    buildBaseTextures();
    for (Texture* t : {appState.glowTexture, appState.bandedDiscTexture, appState.ringTexture}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 128);
        EXPECT_NE(t->glName, 0u);
    }
    glBindTexture(GL_TEXTURE_2D, appState.glowTexture->glName);
    // Row 64, column 64, at the middle of the picture, must be opaque white.
    EXPECT_EQ(level(0, 128)[64 * 128 + 64], 0xFFFFFFFFu);

    createTextureSets();
    ASSERT_NE(appState.layerSet, nullptr);
    for (int s = 0; s < 5; ++s) {
        ASSERT_NE(appState.textureSets[s], nullptr);
        for (const Texture& t : appState.textureSets[s]->textures) {
            EXPECT_EQ(t.width, 256);
            // Checked before the programs run, while the sets still hold their starting colour.
            EXPECT_EQ(t.pixels[0], opaqueBlack);
        }
    }
    for (int number = 1; number <= 4; ++number) runEmbeddedTextureProgram(number);
    for (int s : {0, 1, 2, 4}) {
        for (const Texture& t : appState.textureSets[s]->textures) EXPECT_NE(t.glName, 0u) << "set " << s;
    }
    // glGenTextures never hands out 0, so a zero name means no upload; texel 12345 (row 48, column
    // 57) still has the starting colour.
    for (const Texture& t : appState.textureSets[3]->textures) {
        EXPECT_EQ(t.glName, 0u);
        EXPECT_EQ(t.pixels[12345], opaqueBlack);
    }
    // What GL holds is what the program computed.
    const Texture& noise = appState.textureSets[0]->textures[0];
    // The uploads above may have left another texture bound.
    glBindTexture(GL_TEXTURE_2D, noise.glName);
    EXPECT_EQ(level(0, 256), std::vector<uint32_t>(noise.pixels, noise.pixels + 256 * 256));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace vesk
