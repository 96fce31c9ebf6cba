// The Windows GL headers need <windows.h> first (APIENTRY, WINGDIAPI). The multimedia header
// comes here too, because it needs the `far` macro that is then taken away with `near`, `min`
// and `max`: those collide with ordinary C++ names.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#undef near
#undef far

// The layout Windows GL drivers read pixels back in fastest (GL_EXT_bgra, which Windows' own GL 1.1
// already has).
#define VESK_GL_NATIVE_PIXELS GL_BGRA_EXT
