// frames_flash_report DIR FPS: the flash report (flash/flash_report.h) of the frames DIR/frame_*.png,
// in order from frame_000000.png, taken as frames of FPS a second; for pictures that were not captured
// with --flash-report, such as the scene lab's.
#include "flash/flash_report.h"

#include <png.h>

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
    std::vector<uint8_t> rgba;
    std::vector<vesk::flash::FlashAnalyser> analyser;
    vesk::flash::FlashSeconds seconds(fps);
    for (int f = 0;; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", f);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, (argv[1] + std::string(name)).c_str())) break;
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) break;
        if (analyser.empty())
            analyser.emplace_back(vesk::flash::FlashAnalyserSetup{static_cast<int>(image.width), static_cast<int>(image.height), fps});
        seconds.add(analyser.front().addFrame(rgba.data()));
    }
    std::fputs(vesk::flash::kFlashReportHeader, stdout);
    for (const vesk::flash::SecondFlashes& s : seconds.seconds()) std::fputs(vesk::flash::flashReportLine(s).c_str(), stdout);
    return seconds.seconds().empty() ? 1 : 0;
}
