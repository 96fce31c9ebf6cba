// The loading step that fetches the GL entry points beyond 1.1 into appState.glExt and creates the
// offscreen framebuffer, its depth buffer and the two 1024 x 1024 colour targets.
#pragma once

#include "platform/gl.h"
#include "platform/platform.h"
#include "platform/gl_extensions.h"

namespace vesk {

// Where entry points come from: the platform's lookup by name, or a stand-in in the tests.
using ProcAddressSource = void* (*)(const char* name);

constexpr int kRenderTargetSize = 1024;

// Fetches every entry point, refuses to go on without the whole framebuffer group (message box,
// exit status -1), then creates fbo, depthBuffer, sceneTexture and postTexture and binds the
// window's framebuffer again. Returns normally or ends the process.
void loadGLExtensions(ProcAddressSource source = platform::glProcAddress);

// What the status of the window's framebuffer, asked before anything is bound, leads to.
enum class FramebufferVerdict {
    GoOn,            // complete
    UnsupportedBox,  // the "GL_FRAMEBUFFER_UNSUPPORTED_EXT!" box, then exit status 1
    IncompleteExit,  // no box; one line on stderr, exit status 1
};
FramebufferVerdict judgeFramebufferStatus(GLenum status);
// Acts on the verdict: returns only for a complete framebuffer.
void handleFramebufferStatus(GLenum status);

// A texture of width x height (4 components, linear filters, clamped), left bound.
GLuint createRenderTexture(int width, int height);
// A texture of width x height with no mipmaps, `filter` both ways, clamped, its contents undefined;
// left bound.
GLuint createClampedTexture(int width, int height, GLint filter, GLint internalFormat, GLenum format, GLenum type);

}  // namespace vesk
