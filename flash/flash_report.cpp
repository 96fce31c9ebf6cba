/*
 * Gathers per-frame flash results into one record a second, keeping the worst figures, and formats
 * a record as a report line.
 */
#include "flash/flash_report.h"

#include "flash/flash_thresholds.h"

#include <algorithm>
#include <cstdio>

namespace vesk::flash {

const char kFlashReportHeader[] = "second,flashes,red_flashes,largest_area,fail\n";

bool failsFlashThresholds(int flashes, int redFlashes) {
    return flashes > kMostFlashesPerSecond || redFlashes > kMostFlashesPerSecond;
}

void FlashSeconds::add(const FrameFlashes& frame) {
    // Counting starts at 0, so at 60 fps frames 0 to 59 fall in second 0 and frame 60 opens second
    // 1.
    const int64_t second = frames_++ / fps_;
    if (seconds_.empty() || seconds_.back().second != second) seconds_.push_back(SecondFlashes{second});
    SecondFlashes& s = seconds_.back();
    s.flashes = std::max(s.flashes, frame.flashes);
    s.redFlashes = std::max(s.redFlashes, frame.redFlashes);
    s.largestArea = std::max({s.largestArea, frame.flashingShare, frame.redFlashingShare});
    // Judged on the running maxima, so a second that has failed stays failed. Three flashes pass
    // and four fail.
    s.fail = failsFlashThresholds(s.flashes, s.redFlashes);
}

std::string flashReportLine(const SecondFlashes& second) {
    char line[96];
    std::snprintf(line, sizeof line, "%lld,%d,%d,%.4f,%d\n", static_cast<long long>(second.second), second.flashes,
                  second.redFlashes, second.largestArea, second.fail ? 1 : 0);
    return line;
}

}  // namespace vesk::flash
