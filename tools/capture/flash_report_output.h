// vesk-capture --flash-report FILE: each frame the capture reads back goes through the flash
// analyser (flash/), and the report, one line a second, is written when the capture ends.
#pragma once

#include "flash/flash_analyser.h"
#include "flash/flash_report.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk::capture {

class FlashReportOutput {
public:
    // Starts the report at `path` for frames of this size and rate; with an empty path the output
    // is off and add() does nothing. False with `error` set when the file cannot be written.
    bool open(const std::string& path, int width, int height, int fps, std::string* error);

    // One finished frame, width x height RGBA as read back.
    void add(const std::vector<uint8_t>& rgba);

    // Writes the report. False with `error` set when that fails; true when the output is off.
    bool finish(std::string* error);

private:
    std::string path_;
    std::optional<flash::FlashAnalyser> analyser_;
    std::optional<flash::FlashSeconds> seconds_;
};

}  // namespace vesk::capture
