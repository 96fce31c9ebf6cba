// emscripten's GL headers need nothing before them (used with its legacy GL emulation).
#pragma once
