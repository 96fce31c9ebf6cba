// Compiled only to let the compiler compare the layer's definitions with the GL and GLU declarations
// the portable code sees: both name one symbol, so a parameter of another type would otherwise link
// and trap at run time in WebAssembly.
#include "platform/web/gl/gl_system.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/web/gl/entry_points.h"

#include <type_traits>

#define VESK_GL_NAME(type, name, parameters)                                      \
    static_assert(std::is_same<decltype(&::name), decltype(&::vesk_##name)>::value, \
                  #name ": the layer's parameter or return types differ from GL's");
#include "platform/web/gl/gl_names.h"
#undef VESK_GL_NAME
