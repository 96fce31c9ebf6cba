// Runs the lab binary as a child process (no shell: the arguments go as they are) and reads its PNGs.
#include "tests/support/scene_lab.h"

#include "tests/support/run_program.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vesk::test {

// Runs the lab through runProgram into a temporary folder and decodes the numbered PNGs with
// libpng's simplified API. runSceneLab counts up from frame 0 and stops at the first file readPng
// refuses, so a gap or a damaged file ends the list without an error. Callers therefore check the
// exit status and the number of frames. The folder is removed once the pictures are in memory.
bool readPng(const std::string& path, LabPicture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, picture->rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

LabRun runSceneLab(const std::string& scene, const std::vector<std::string>& args) {
    LabRun run;
    char pattern[] = "/tmp/vesk-lab-XXXXXX";
    if (!mkdtemp(pattern)) return run;
    const std::string dir = pattern;

    std::vector<std::string> argv{VESK_CAPTURE_BINARY, "--scene", scene};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--out");
    argv.push_back(dir + "/frames");
    // Returns only after the child has ended, so the frames are read when nothing is writing them
    // any more.
    const ProgramRun program = runProgram(argv);
    run.exitStatus = program.exitStatus;
    run.output = program.output;
    for (int f = 0;; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06d.png", f);
        LabPicture picture;
        if (!readPng(dir + "/frames" + name, &picture)) break;
        run.frames.push_back(std::move(picture));
    }
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace vesk::test
