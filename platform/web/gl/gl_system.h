// The web backend's GL: every OpenGL 1.1 and GLU function the show calls (the list in gl_names.h) is
// bound to the WebGL layer's own definition, vesk_glBegin for glBegin and so on, before <GL/gl.h> and
// <GL/glu.h> declare it. The portable code compiles unchanged, keeps calling glBegin, and the linker
// takes the layer's symbol: clang's redefine_extname gives a C function declared later another symbol
// name, and a _Pragma can be written by a macro, so the list makes the bindings itself. Extension
// entry points come from vesk::webgl::procAddress instead.
#pragma once

#define VESK_GL_PRAGMA(text) _Pragma(#text)
#define VESK_GL_NAME(type, name, parameters) VESK_GL_PRAGMA(redefine_extname name vesk_##name)
#include "platform/web/gl/gl_names.h"
#undef VESK_GL_NAME
#undef VESK_GL_PRAGMA

// WebGL reads pixels back only as RGBA.
#define VESK_GL_NATIVE_PIXELS GL_RGBA
