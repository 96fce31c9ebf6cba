// The layer's own definitions of the OpenGL 1.1 and GLU functions the show calls, declared from the
// one list in gl_names.h: vesk_glBegin for glBegin, and so on. gl_system.h sends the portable code's
// calls to these names.
#pragma once

extern "C" {

#define VESK_GL_NAME(type, name, parameters) type vesk_##name parameters;
#include "platform/web/gl/gl_names.h"
#undef VESK_GL_NAME

}  // extern "C"
