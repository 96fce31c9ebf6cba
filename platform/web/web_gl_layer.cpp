// The GL beneath the platform line through the immediate-mode layer over WebGL (gl/).
#include "platform/platform.h"
#include "platform/web/gl/web_gl.h"
#include "web_gl.h"

namespace vesk::platform {

namespace web {

bool attachGL(int width, int height, std::string* missing) { return webgl::attachContext(width, height, missing); }
void flushGL() { webgl::flush(); }

}  // namespace web

void* glProcAddress(const char* name) { return webgl::procAddress(name); }
bool hasExtension(const char* name) { return webgl::hasExtension(name); }

}  // namespace vesk::platform
