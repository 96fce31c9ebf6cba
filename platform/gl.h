// OpenGL 1.1 and GLU, as the system provides them, plus the extension typedefs and constants.
// The backend folder supplies gl_system.h with whatever its system headers need first.
#pragma once

#include "gl_system.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>
