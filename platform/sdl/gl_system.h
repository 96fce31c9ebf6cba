// Mesa's GL headers need nothing before them.
#pragma once

// The layout Mesa reads pixels back in and takes them fastest: its own, no bytes swapped.
#define VESK_GL_NATIVE_PIXELS GL_BGRA
