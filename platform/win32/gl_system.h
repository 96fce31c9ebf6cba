// The Windows GL headers need <windows.h> first (APIENTRY, WINGDIAPI).
// Its macros that collide with ordinary C++ names (min, max, near, far) are kept out.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef near
#undef far
