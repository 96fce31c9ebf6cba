// OpenGL 1.1 and GLU, as the system provides them, plus the extension typedefs and constants.
// The backend folder supplies gl_system.h with whatever its system headers need first, and
// VESK_GL_NATIVE_PIXELS: the 8-bit four-component layout its GL reads back and takes fastest,
// GL_RGBA or GL_BGRA.
#pragma once

#include "gl_system.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>
