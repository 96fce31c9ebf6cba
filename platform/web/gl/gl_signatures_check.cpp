// Compiled only to let the compiler compare the layer's definitions with the GL and GLU declarations
// the portable code sees: a parameter of another type is a conflicting declaration of a C function,
// which would otherwise trap at run time in WebAssembly.
#include "platform/web/gl_system.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/web/gl/entry_points.h"
