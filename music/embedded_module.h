// The song carried inside the executable: resource MODULE_RESOURCE_ID of type "XM", read through the
// in-memory module source.
#pragma once

#include <string>

#include "music/module.h"

namespace vesk {

// Installs the in-memory source over the embedded resource and creates the Module from it. False, with
// `*module` null and `reason` (when given) saying why, when the resource is missing or cannot be played.
bool loadModule(Module** module, std::string* reason = nullptr);

}  // namespace vesk
