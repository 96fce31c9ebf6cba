// Loading the embedded song: the platform finds the resource bytes, the in-memory file serves them.
#include "music/embedded_module.h"

#include "music/module_source.h"
#include "music/xm_loader.h"
#include "platform/platform.h"

namespace vesk {

bool loadModule(Module** module, std::string* reason) {
    const platform::Resource resource = platform::findResource(MODULE_RESOURCE_ID, "XM");
    // A missing resource is an empty file, which the loader refuses with its own reason.
    setResourceBytes(resource.data, static_cast<int32_t>(resource.size));
    installResourceFileSource();
    *module = createModule("XM", reason);
    // The live show seeds its first row from the calendar clock, read through the platform like
    // every other seed of the run, so a seed the front end fixes reaches the song too.
    if (*module) (*module)->calendarSeconds = platform::calendarSeconds;
    return *module != nullptr;
}

}  // namespace vesk
