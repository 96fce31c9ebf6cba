// The executable's own resources (from the resource script), found by numeric id and type.
#include "win32_internal.h"
#include "platform/platform.h"

namespace vesk::platform {

Resource findResource(int id, const char* type) {
    HMODULE module = ownModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    // Mapped with the executable's image: valid for the life of the process, never released.
    return {static_cast<const uint8_t*>(bytes), static_cast<size_t>(SizeofResource(module, found))};
}

}  // namespace vesk::platform
