// The GL beneath the platform line through emscripten's legacy GL emulation (a stop-gap that
// draws most of the show; the immediate-mode layer in gl/ replaces it when present).
#include "platform/platform.h"
#include "web_gl.h"

#include <GL/gl.h>
#include <cstring>
#include <emscripten.h>

extern "C" void* emscripten_GetProcAddress(const char* name);
extern "C" void glGenerateMipmap(GLenum target);

// The emulation has no gluBuild2DMipmaps: the base level, then WebGL's own chain (the show's
// mipmapped textures are square powers of two). WebGL wants the internal format equal to `format`.
extern "C" GLint gluBuild2DMipmaps(GLenum target, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                   const void* data) {
    glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, format, type, data);
    glGenerateMipmap(target);
    return 0;
}

namespace vesk::platform {

namespace web {

bool attachGL(int, int, std::string*) { return true; }
void flushGL() {}

}  // namespace web

void* glProcAddress(const char* name) { return emscripten_GetProcAddress(name); }

bool hasExtension(const char* name) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name) != nullptr;
}

}  // namespace vesk::platform
