/*
 * Turns a drawn frame's record into one CSV line and passes such lines to the platform layer
 * without their newline.
 */
#include "app/capture_log.h"

#include "platform/platform.h"

#include <cstdio>

namespace vesk {

const char kCaptureLogHeader[] = "frame,nowMs,order,row,background,foreground,progress,postPassChoice,clear\n";

std::string captureLogLine(int64_t frame, int order, int row, const FrameRecord& record, int postPassChoice) {
    const DirectorFrame& d = record.director;
    char line[160];
    // The nine values must stay in the column order of kCaptureLogHeader; clear is written as 1 or
    // 0.
    std::snprintf(line, sizeof line, "%lld,%d,%d,%d,%d,%d,%.6f,%d,%d\n", static_cast<long long>(frame), record.nowMs,
                  order, row, d.background, d.foreground, static_cast<double>(d.progress), postPassChoice,
                  d.clear ? 1 : 0);
    return line;
}

namespace {

void reportLine(const std::string& line) { platform::reportFrameLine(line.substr(0, line.find('\n')).c_str()); }

}  // namespace

void reportPresentedFrame(int64_t frame, const std::string& line) {
    // Numbering must start at 0, since only frame 0 sends the header, ahead of its own line.
    if (frame == 0) {
        platform::reportRunPhase(platform::RunPhase::Show);
        reportLine(kCaptureLogHeader);
    }
    reportLine(line);
}

}  // namespace vesk
