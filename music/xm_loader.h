// Builds a Module from an XM file read through the installed module source.
#pragma once

#include <string>

#include "music/module.h"
#include "music/module_source.h"

namespace vesk {

// Opens the installed source with `type`, loads it and closes it. Null when the source gives no handle
// or the file cannot be played; `reason` (when given) then says why, e.g. "pattern 3: 0 rows".
Module* createModule(const char* type, std::string* reason = nullptr);

// Parses the whole stream into `module`; false with `reason` set when the file cannot be played.
bool loadXm(Module& module, ModuleStream& stream, std::string& reason);

// Releases nothing: a Module lives until the process ends (the mixing thread may still be using it).
bool releaseModule(Module* module);

// Frees a Module that nothing plays any more (tools and tests).
void destroyModule(Module* module);

}  // namespace vesk
