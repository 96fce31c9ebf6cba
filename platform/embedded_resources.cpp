// The resource table of the Linux and web builds, filled at start-up by the sources that the build generates.
#include "platform/embedded_resources.h"
#include "platform/platform.h"

#include <cstring>
#include <vector>

namespace vesk::platform {
namespace {

struct Entry {
    int id;
    const char* type;
    Resource resource;
};

std::vector<Entry>& table() {
    static std::vector<Entry> entries;  // built during static initialisation, read-only after
    return entries;
}

}  // namespace

bool registerResource(int id, const char* type, const uint8_t* data, size_t size) {
    table().push_back({id, type, {data, size}});
    return true;
}

Resource findResource(int id, const char* type) {
    for (const Entry& e : table())
        if (e.id == id && std::strcmp(e.type, type) == 0) return e.resource;
    return {};
}

}  // namespace vesk::platform
