// The flash report of a capture, one line a second: vesk-capture --flash-report writes it, outside
// checks read it, tools/flash-report.sh draws it.
//
//   second,flashes,red_flashes,largest_area,fail
//
// Second s covers the frames shown in [s, s + 1). `flashes` and `red_flashes` are the most found in
// any one-second window that ends on one of those frames; `largest_area` is the largest share of the
// picture (0 to 1) that flashed, general or red, within such a window; `fail` is 1 when either count
// is over kMostFlashesPerSecond.
#pragma once

#include "flash/flash_analyser.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::flash {

extern const char kFlashReportHeader[];  // with its newline

struct SecondFlashes {
    int64_t second = 0;
    int flashes = 0, redFlashes = 0;
    double largestArea = 0;
    bool fail = false;
};

// More than kMostFlashesPerSecond of either kind.
bool failsFlashThresholds(int flashes, int redFlashes);

// Frames' results gathered into seconds of `fps` frames.
class FlashSeconds {
public:
    explicit FlashSeconds(int fps) : fps_(fps) {}
    void add(const FrameFlashes& frame);
    const std::vector<SecondFlashes>& seconds() const { return seconds_; }

private:
    int fps_;
    int64_t frames_ = 0;
    std::vector<SecondFlashes> seconds_;
};

// One line of the report, with its newline: "12,7,0,0.8125,1".
std::string flashReportLine(const SecondFlashes& second);

}  // namespace vesk::flash
