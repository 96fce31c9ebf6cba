/*
 * Passes each frame to the flash analyser, gathers the results by second and writes the report in
 * one go at the end. open() has to come first: it creates the analyser only when there is a path,
 * and the analyser's presence then tells add() and finish() that the output is on.
 */
#include "tools/capture/flash_report_output.h"

#include "tools/capture/output_dir.h"

#include <cstdio>

namespace vesk::capture {

bool FlashReportOutput::open(const std::string& path, int width, int height, int fps, std::string* error) {
    if (path.empty()) return true;
    if (!checkWritableFile(path, error)) return false;
    path_ = path;
    analyser_.emplace(flash::FlashAnalyserSetup{width, height, fps});
    seconds_.emplace(fps);
    return true;
}

void FlashReportOutput::add(const std::vector<uint8_t>& rgba) {
    if (analyser_) seconds_->add(analyser_->addFrame(rgba.data()));
}

bool FlashReportOutput::finish(std::string* error) {
    if (!analyser_) return true;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path_.c_str(), "w"), std::fclose);
    bool written = file && std::fputs(flash::kFlashReportHeader, file.get()) >= 0;
    for (const flash::SecondFlashes& second : seconds_->seconds())
        written = written && std::fputs(flash::flashReportLine(second).c_str(), file.get()) >= 0;
    // A file that did not open leaves `written` false, so fflush is not reached with a null
    // stream. The flush brings out write errors that buffering had held back.
    if (!written || std::fflush(file.get()) != 0) {
        *error = "vesk-capture: " + path_ + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace vesk::capture
