// The GL beneath the platform line through emscripten's legacy GL emulation (a stop-gap that
// draws most of the show; the immediate-mode layer in gl/ replaces it when present).
#include "platform/platform.h"
#include "web_gl.h"

#include <GL/gl.h>
#include <cstring>
#include <emscripten.h>

extern "C" void* emscripten_GetProcAddress(const char* name);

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
