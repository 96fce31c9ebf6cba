// Fetching the entry points by name, in a fixed order, and creating the offscreen objects.
#include "render/extension_loader.h"

#include "render/render_targets.h"
#include "state/app_state.h"

#include <cstdio>

namespace vesk {
namespace {

template <typename Function>
bool fetch(ProcAddressSource source, Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(source(name));
    return slot != nullptr;
}

// Every one of the group is fetched before any is judged, so a missing one never changes
// which names are asked for.
bool fetchFramebufferGroup(ProcAddressSource source, GLExtensions& ext) {
    bool all = true;
    all &= fetch(source, ext.glIsRenderbufferEXT, "glIsRenderbufferEXT");
    all &= fetch(source, ext.glBindRenderbufferEXT, "glBindRenderbufferEXT");
    all &= fetch(source, ext.glDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
    all &= fetch(source, ext.glGenRenderbuffersEXT, "glGenRenderbuffersEXT");
    all &= fetch(source, ext.glRenderbufferStorageEXT, "glRenderbufferStorageEXT");
    all &= fetch(source, ext.glGetRenderbufferParameterivEXT, "glGetRenderbufferParameterivEXT");
    all &= fetch(source, ext.glIsFramebufferEXT, "glIsFramebufferEXT");
    all &= fetch(source, ext.glBindFramebufferEXT, "glBindFramebufferEXT");
    all &= fetch(source, ext.glDeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
    all &= fetch(source, ext.glGenFramebuffersEXT, "glGenFramebuffersEXT");
    all &= fetch(source, ext.glCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    all &= fetch(source, ext.glFramebufferTexture1DEXT, "glFramebufferTexture1DEXT");
    all &= fetch(source, ext.glFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
    all &= fetch(source, ext.glFramebufferTexture3DEXT, "glFramebufferTexture3DEXT");
    all &= fetch(source, ext.glFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
    all &= fetch(source, ext.glGetFramebufferAttachmentParameterivEXT, "glGetFramebufferAttachmentParameterivEXT");
    all &= fetch(source, ext.glGenerateMipmapEXT, "glGenerateMipmapEXT");
    return all;
}

// Not tested: a missing one fails at its first call.
void fetchShaderObjects(ProcAddressSource source, GLExtensions& ext) {
    fetch(source, ext.glCreateProgramObjectARB, "glCreateProgramObjectARB");
    fetch(source, ext.glCreateShaderObjectARB, "glCreateShaderObjectARB");
    fetch(source, ext.glShaderSourceARB, "glShaderSourceARB");
    fetch(source, ext.glCompileShaderARB, "glCompileShaderARB");
    fetch(source, ext.glAttachObjectARB, "glAttachObjectARB");
    fetch(source, ext.glLinkProgramARB, "glLinkProgramARB");
    fetch(source, ext.glUseProgramObjectARB, "glUseProgramObjectARB");
    fetch(source, ext.glGetUniformLocationARB, "glGetUniformLocationARB");
    fetch(source, ext.glUniform1fARB, "glUniform1fARB");
    fetch(source, ext.glUniform1i, "glUniform1i");  // the OpenGL 2.0 name
}

// The targets are made without contents: the textures without data, the depth buffer without a
// clear. Most order entries draw over the previous frame without clearing, so the show's opening
// would draw over whatever the driver's memory held; on Mesa that is a depth of 0, which hides
// every depth-tested scene until the first clearing entry. Each target therefore starts as a
// clearing entry leaves the scene target: the main loop's white (1, 1, 1, 0) and the far depth.
void startCleared(GLuint texture) {
    bindTextureFBO(texture);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

void loadGLExtensions(ProcAddressSource source) {
    GLExtensions& ext = appState.glExt;
    fetch(source, ext.glActiveTextureARB, "glActiveTextureARB");  // not tested
    if (!fetchFramebufferGroup(source, ext)) {
        platform::showMessageBox("One or more EXT_framebuffer_object functions were not found.", "ERROR",
                                 platform::MessageIcon::Exclamation, &appState.window);
        platform::exitProcess(-1);
    }
    fetchShaderObjects(source, ext);

    ext.glGenFramebuffersEXT(1, &ext.fbo);
    ext.glGenRenderbuffersEXT(1, &ext.depthBuffer);
    ext.glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, ext.depthBuffer);
    ext.glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, kRenderTargetSize, kRenderTargetSize);

    // fbo has not been bound yet: this asks about the window's own framebuffer.
    handleFramebufferStatus(ext.glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT));

    appState.sceneTexture = createRenderTexture(kRenderTargetSize, kRenderTargetSize);
    appState.postTexture = createRenderTexture(kRenderTargetSize, kRenderTargetSize);
    startCleared(appState.sceneTexture);
    startCleared(appState.postTexture);
    unbindFBO();
}

FramebufferVerdict judgeFramebufferStatus(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_EXT: return FramebufferVerdict::GoOn;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return FramebufferVerdict::UnsupportedBox;
    default: return FramebufferVerdict::IncompleteExit;
    }
}

// A framebuffer the show cannot draw into ends the run as a failure: one line on stderr and
// status 1, never the silent status 0 that would report success.
void handleFramebufferStatus(GLenum status) {
    switch (judgeFramebufferStatus(status)) {
    case FramebufferVerdict::GoOn: return;
    case FramebufferVerdict::UnsupportedBox:
        platform::showMessageBox("GL_FRAMEBUFFER_UNSUPPORTED_EXT!", "ERROR", platform::MessageIcon::Exclamation,
                                 &appState.window);
        std::fprintf(stderr, "vesk: the framebuffer format is unsupported\n");
        platform::exitProcess(1);
    case FramebufferVerdict::IncompleteExit:
        std::fprintf(stderr, "vesk: the window's framebuffer is incomplete (status 0x%x)\n", status);
        platform::exitProcess(1);
    }
}

GLuint createRenderTexture(int width, int height) {
    // Internal format given as the component count 4; no mipmaps, hence the plain linear filters.
    return createClampedTexture(width, height, GL_LINEAR, 4, GL_RGB, GL_FLOAT);
}

GLuint createClampedTexture(int width, int height, GLint filter, GLint internalFormat, GLenum format, GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
    return texture;
}

}  // namespace vesk
