// The extension loader on Mesa: which names are asked for and in what order, the refusal to go
// on without the framebuffer group (box and exit status -1), the framebuffer status handling and
// the objects it creates.
#include "render_fixture.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vesk::test {
namespace {

const std::vector<std::string> kFramebufferGroup = {
    "glIsRenderbufferEXT", "glBindRenderbufferEXT", "glDeleteRenderbuffersEXT", "glGenRenderbuffersEXT",
    "glRenderbufferStorageEXT", "glGetRenderbufferParameterivEXT", "glIsFramebufferEXT", "glBindFramebufferEXT",
    "glDeleteFramebuffersEXT", "glGenFramebuffersEXT", "glCheckFramebufferStatusEXT", "glFramebufferTexture1DEXT",
    "glFramebufferTexture2DEXT", "glFramebufferTexture3DEXT", "glFramebufferRenderbufferEXT",
    "glGetFramebufferAttachmentParameterivEXT", "glGenerateMipmapEXT"};
const std::vector<std::string> kShaderObjects = {
    "glCreateProgramObjectARB", "glCreateShaderObjectARB", "glShaderSourceARB", "glCompileShaderARB",
    "glAttachObjectARB", "glLinkProgramARB", "glUseProgramObjectARB", "glGetUniformLocationARB",
    "glUniform1fARB", "glUniform1i"};

std::vector<std::string> askedNames;
const char* missingName = nullptr;

void* recordingSource(const char* name) {
    askedNames.emplace_back(name);
    return platform::glProcAddress(name);
}

void* sourceWithoutOne(const char* name) {
    if (missingName && std::strcmp(name, missingName) == 0) return nullptr;
    return platform::glProcAddress(name);
}

constexpr int kWentOn = 7;  // what a death-test child exits with when loading returned normally

class ExtensionLoaderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The children re-run the test from the start rather than fork a process with Mesa's threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // No display: the message boxes fall back to stderr and never open.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
};

TEST_F(ExtensionLoaderTest, AsksForEveryEntryPointInOrderAndEndsOnTheWindowFramebuffer) {
    askedNames.clear();
    loadGLExtensions(recordingSource);
    std::vector<std::string> expected = {"glActiveTextureARB"};
    expected.insert(expected.end(), kFramebufferGroup.begin(), kFramebufferGroup.end());
    expected.insert(expected.end(), kShaderObjects.begin(), kShaderObjects.end());
    EXPECT_EQ(askedNames, expected);

    const GLExtensions& ext = appState.glExt;
    EXPECT_NE(ext.glUniform1i, nullptr);
    EXPECT_NE(ext.glActiveTextureARB, nullptr);
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0);
    // The last texture created stays bound, and so does the depth buffer.
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<int>(appState.postTexture));
    EXPECT_EQ(getInt(GL_RENDERBUFFER_BINDING_EXT), static_cast<int>(ext.depthBuffer));
}

TEST_F(ExtensionLoaderTest, CreatesTheFramebufferDepthBufferAndTwoTargets) {
    const GLExtensions& ext = appState.glExt;
    // A generated framebuffer name becomes a framebuffer at its first bind (below).
    ASSERT_NE(ext.fbo, 0u);
    ASSERT_TRUE(ext.glIsRenderbufferEXT(ext.depthBuffer));
    ext.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, ext.depthBuffer);
    GLint width = 0, height = 0, format = 0;
    ext.glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    ext.glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
    ext.glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_INTERNAL_FORMAT_EXT, &format);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 1024);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT24);

    ASSERT_NE(appState.sceneTexture, 0u);
    ASSERT_NE(appState.postTexture, 0u);
    EXPECT_NE(appState.sceneTexture, appState.postTexture);
    for (GLuint texture : {appState.sceneTexture, appState.postTexture}) {
        SCOPED_TRACE(texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0, alphaBits = 0, minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(w, 1024);
        EXPECT_EQ(h, 1024);
        EXPECT_GT(alphaBits, 0) << "four components: the passes keep alpha";
        EXPECT_EQ(minFilter, GL_LINEAR);
        EXPECT_EQ(magFilter, GL_LINEAR);
        EXPECT_EQ(wrapS, GL_CLAMP);
        EXPECT_EQ(wrapT, GL_CLAMP);
        bindTextureFBO(texture);
        EXPECT_TRUE(ext.glIsFramebufferEXT(ext.fbo));
        EXPECT_EQ(ext.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
    }
    unbindFBO();
}

// The opening draws over the scene target without clearing it: it must start as a cleared one,
// white with alpha 0 and the far depth, or the first depth-tested scene is hidden (Mesa's fresh
// depth buffer holds 0) and the colour is whatever the memory held.
TEST_F(ExtensionLoaderTest, BothTargetsStartWhiteWithTheFarDepth) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);  // a colour the loader must not rely on
    loadGLExtensions();
    EXPECT_EQ(getInt(GL_FRAMEBUFFER_BINDING_EXT), 0);
    for (GLuint texture : {appState.sceneTexture, appState.postTexture}) {
        SCOPED_TRACE(texture);
        const Image picture = readTarget(texture);
        for (const auto& [x, y] : {std::pair{0, 0}, {511, 700}, {1023, 1023}}) {
            const Pixel p = picture.at(x, y);
            EXPECT_EQ(p.r, 255);
            EXPECT_EQ(p.g, 255);
            EXPECT_EQ(p.b, 255);
            EXPECT_EQ(p.a, 0);
        }
    }

    // A depth-tested quad in the middle of the depth range, drawn without a clear, is seen.
    bindSceneTarget(false);
    beginOrtho(1024.0f, 1024.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor3f(1.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(256.0f, 256.0f, 0.0f);
    glVertex3f(768.0f, 256.0f, 0.0f);
    glVertex3f(768.0f, 768.0f, 0.0f);
    glVertex3f(256.0f, 768.0f, 0.0f);
    glEnd();
    endOrtho();
    glDisable(GL_DEPTH_TEST);
    const Pixel centre = readTarget(appState.sceneTexture).at(512, 512);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 255);
    unbindFBO();
}

TEST_F(ExtensionLoaderTest, AnyMissingFramebufferEntryPointShowsTheBoxAndExitsWithMinusOne) {
    for (const std::string& name : kFramebufferGroup) {
        missingName = name.c_str();
        EXPECT_EXIT(loadGLExtensions(sourceWithoutOne), ::testing::ExitedWithCode(255),
                    "ERROR: One or more EXT_framebuffer_object functions were not found\\.")
            << "without " << name;
    }
    missingName = nullptr;
}

TEST_F(ExtensionLoaderTest, MissingEntryPointsOutsideTheFramebufferGroupAreNotTested) {
    for (const char* name : {"glActiveTextureARB", "glUniform1i", "glCreateProgramObjectARB", "glUniform1fARB"}) {
        missingName = name;
        EXPECT_EXIT(
            {
                loadGLExtensions(sourceWithoutOne);
                platform::exitProcess(kWentOn);
            },
            ::testing::ExitedWithCode(kWentOn), ::testing::Not(::testing::HasSubstr("ERROR")))
            << "without " << name;
    }
    missingName = nullptr;
}

TEST_F(ExtensionLoaderTest, FramebufferStatusVerdicts) {
    struct Case {
        GLenum status;
        FramebufferVerdict verdict;
    };
    for (Case c : {Case{GL_FRAMEBUFFER_COMPLETE_EXT, FramebufferVerdict::GoOn},
                   Case{GL_FRAMEBUFFER_UNSUPPORTED_EXT, FramebufferVerdict::UnsupportedBox},
                   Case{GL_FRAMEBUFFER_UNDEFINED, FramebufferVerdict::IncompleteExit},
                   Case{GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, FramebufferVerdict::IncompleteExit},
                   Case{0, FramebufferVerdict::IncompleteExit}})
        EXPECT_EQ(judgeFramebufferStatus(c.status), c.verdict) << std::hex << c.status;

    // Both failures end with status 1 (a failure is never reported as success).
    EXPECT_EXIT(handleFramebufferStatus(GL_FRAMEBUFFER_UNSUPPORTED_EXT), ::testing::ExitedWithCode(1),
                "ERROR: GL_FRAMEBUFFER_UNSUPPORTED_EXT!");
    for (GLenum status : {GLenum{GL_FRAMEBUFFER_UNDEFINED}, GLenum{GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT}, GLenum{0}})
        EXPECT_EXIT(handleFramebufferStatus(status), ::testing::ExitedWithCode(1),
                    ::testing::AllOf(::testing::HasSubstr("framebuffer is incomplete"),
                                     ::testing::Not(::testing::HasSubstr("ERROR"))))
            << std::hex << status;
    EXPECT_EXIT(
        {
            handleFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_EXT);
            platform::exitProcess(kWentOn);
        },
        ::testing::ExitedWithCode(kWentOn), "");
}

TEST_F(ExtensionLoaderTest, WindowFramebufferIsCompleteOnMesa) {
    // Loading asks about the window's own framebuffer; on Mesa's offscreen surface it is complete,
    // so the loader goes on.
    appState.glExt.glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    EXPECT_EQ(appState.glExt.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
}

}  // namespace
}  // namespace vesk::test
