// vesk-capture: the show offline, frame for frame and reproducible, or one scene in the lab.
#include "tools/capture/capture_options.h"
#include "tools/capture/scene_lab.h"
#include "tools/capture/show_capture.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    vesk::capture::CaptureOptions options;
    std::string error;
    if (!vesk::capture::parseCaptureOptions(argc - 1, argv + 1, &options, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), vesk::capture::captureUsage());
        return 2;
    }
    return options.lab() ? vesk::capture::runSceneLab(options) : vesk::capture::runShowCapture(options);
}
