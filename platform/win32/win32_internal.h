// What the Windows backend's files share among themselves.
#pragma once

#include "gl_system.h"

namespace vesk::platform {

// The executable's own module, which holds the dialog template, the icon and the song.
inline HINSTANCE ownModule() { return GetModuleHandleA(nullptr); }

}  // namespace vesk::platform
