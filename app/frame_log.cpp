/*
 * Measures each frame with a steady clock and writes the result as a CSV line. The time points
 * live in `timing`, whose null file turns the timing calls into no-ops. A frame needs its calls in
 * order: begin, mark Scenes, mark Passes, then end after the swap, because each logged part is the
 * difference between two neighbouring points.
 */
#include "app/frame_log.h"

#include "platform/gl.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk {
namespace {

using Clock = std::chrono::steady_clock;

struct FrameTiming {
    std::FILE* file = nullptr;
    bool haveLastEnd = false;
    Clock::time_point lastEnd, start, scenesDone, passesDone;
};

FrameTiming timing;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

bool openFrameLog(std::string* error) {
    const char* path = std::getenv("VESK_FRAME_LOG");
    // Having no log is a success, so only a path that fails to open returns false.
    if (!path || !*path) return true;
    timing.file = std::fopen(path, "w");
    if (!timing.file) {
        *error = std::string("VESK_FRAME_LOG: ") + path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    // Whole lines as they come: the show may end from the mixing thread at any moment.
    std::setvbuf(timing.file, nullptr, _IOLBF, 1 << 12);
    std::fprintf(timing.file, "%s\n", kFrameLogHeader);
    return true;
}

void beginFrameTiming() {
    if (!timing.file) return;
    timing.start = Clock::now();
}

void markFramePart(FramePart part) {
    if (!timing.file) return;
    glFinish();
    (part == FramePart::Scenes ? timing.scenesDone : timing.passesDone) = Clock::now();
}

void endFrameTiming(int order, int row, const FrameRecord& record) {
    if (!timing.file) return;
    const Clock::time_point end = Clock::now();
    // Measured from the previous frame's end, so time spent between frames counts too. With that
    // end at 100 ms, this start at 102 and this end at 118, frameMs is 18 while the three parts
    // add up to 16.
    const double frameMs = millisecondsBetween(timing.haveLastEnd ? timing.lastEnd : timing.start, end);
    std::fprintf(timing.file, "%d,%.3f,%.3f,%.3f,%.3f,%d,%d,%d,%d\n", record.nowMs, frameMs,
                 millisecondsBetween(timing.start, timing.scenesDone),
                 millisecondsBetween(timing.scenesDone, timing.passesDone), millisecondsBetween(timing.passesDone, end),
                 order, row, record.director.background, record.director.foreground);
    timing.lastEnd = end;
    timing.haveLastEnd = true;
}

}  // namespace vesk
