// Loading a module from bytes through the resource-file module source.
#include "tools/xmrender/module_bytes.h"

#include "music/module_source.h"
#include "music/xm_loader.h"

namespace vesk {

Module* loadModuleBytes(const std::vector<uint8_t>& bytes, std::string& reason) {
    setResourceBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    installResourceFileSource();
    Module* module = createModule("XM", &reason);
    setResourceBytes(nullptr, 0);
    return module;
}

}  // namespace vesk
