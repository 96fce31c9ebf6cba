// The page's entry point, as WinMain is the Windows build's: it reads the page's arguments and runs
// the presentation (the choices, the loading bar, the show with its sound) or the driven show that
// vesk-capture records (--capture F --frames K: frame f at exactly (f + 1) / F s, no sound), both
// through platform.h. The run's seed reaches the program through the page bridge, not as an argument.
// Arguments (from the page's query): [--size WxH] [--capture F --frames K [--gentle 1]].
#include "page_bridge.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk::platform::web {
namespace {

struct PageArguments {
    DrivenRunRequest driven;
    bool capture = false;
};

bool parseArguments(int argc, char** argv, PageArguments* arguments) {
    DrivenRunRequest& driven = arguments->driven;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(name, "--size") == 0) {
            if (std::sscanf(value, "%dx%d", &driven.width, &driven.height) != 2) return false;
        } else if (std::strcmp(name, "--capture") == 0) {
            driven.fps = std::atoi(value);
            arguments->capture = true;
        } else if (std::strcmp(name, "--frames") == 0) {
            driven.frames = std::strtoll(value, nullptr, 10);
        } else if (std::strcmp(name, "--gentle") == 0) {
            driven.gentle = std::strcmp(value, "1") == 0;
        } else {
            return false;
        }
    }
    return driven.width > 0 && driven.height > 0 && driven.width <= 4096 && driven.height <= 4096 &&
           (!arguments->capture || driven.fps > 0) && driven.frames >= 0;
}

}  // namespace
}  // namespace vesk::platform::web

int main(int argc, char** argv) {
    using namespace vesk::platform;
    web::PageArguments arguments;
    int status = 1;
    if (!web::parseArguments(argc, argv, &arguments)) {
        std::fprintf(stderr, "vesk: the page's query cannot be read\n");
    } else {
        status = arguments.capture ? runDrivenShow(arguments.driven) : runPresentation();
    }
    web::endRun(status);
    return status;
}
