// frames_flash_report DIR FPS: the flash report (flash/flash_report.h) of the frames DIR/frame_*.png,
// in order from frame_000000.png, taken as frames of FPS a second; for pictures that were not captured
// with --flash-report, such as the scene lab's.
#include "bench/flash/captured_frames.h"
#include "flash/flash_report.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: frames_flash_report DIR FPS\n");
        return 2;
    }
    const int fps = std::atoi(argv[2]);
    vesk::bench::CapturedFrame frame;
    std::vector<vesk::flash::FlashAnalyser> analyser;
    vesk::flash::FlashSeconds seconds(fps);
    for (int f = 0; vesk::bench::readCapturedFrame(argv[1], f, &frame); ++f) {
        if (analyser.empty()) analyser.emplace_back(vesk::flash::FlashAnalyserSetup{frame.width, frame.height, fps});
        seconds.add(analyser.front().addFrame(frame.rgba.data()));
    }
    std::fputs(vesk::flash::kFlashReportHeader, stdout);
    for (const vesk::flash::SecondFlashes& s : seconds.seconds()) std::fputs(vesk::flash::flashReportLine(s).c_str(), stdout);
    return seconds.seconds().empty() ? 1 : 0;
}
