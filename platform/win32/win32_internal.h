// What the Windows backend's files share among themselves. Included first in each of them:
// the multimedia header needs the `far` macro that gl_system.h takes away afterwards.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

#include "gl_system.h"

namespace vesk::platform {

// The executable's own module, which holds the dialog template, the icon and the song.
inline HINSTANCE ownModule() { return GetModuleHandleA(nullptr); }

}  // namespace vesk::platform
