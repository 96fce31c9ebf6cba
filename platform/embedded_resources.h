// The table of resources carried inside a Linux executable (filled by generated sources at start-up).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::platform {

// Adds (id, type) to the executable's resource table; returns true so it can initialise a static.
bool registerResource(int id, const char* type, const uint8_t* data, size_t size);

}  // namespace vesk::platform
