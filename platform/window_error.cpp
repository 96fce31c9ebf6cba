// The message each window-creation failure prints; shared by every backend.
#include "platform/platform.h"

namespace vesk::platform {

// Picks the phrase with a plain switch and returns string literals, so a caller may keep the
// pointer and must not free it.
const char* describe(WindowError error) {
    switch (error) {
    case WindowError::None: return "no error";
    case WindowError::ClassRegistration: return "the window class could not be registered";
    case WindowError::ThrowAwayWindow: return "the probe window could not be created";
    case WindowError::PixelFormat: return "no pixel format with an OpenGL context";
    case WindowError::DisplayMode: return "the display mode could not be changed";
    case WindowError::Window: return "the window could not be created";
    // On Windows this covers the probe window's context as well as the final one.
    case WindowError::Context: return "the OpenGL context could not be created";
    }
    // Reached only by a value outside the cases above, so the result is never null.
    return "unknown error";
}

}  // namespace vesk::platform
