#include "tools/capture/show_capture.h"

#include <cstdio>

namespace vesk::capture {

int runShowCapture(const CaptureOptions&) {
    std::fprintf(stderr, "vesk-capture: the show capture is not built yet\n");
    return 1;
}

}  // namespace vesk::capture
