// vesk-capture --flash-report run as a user runs it: alone or beside the PNG frames, the same report,
// and the one the analyser makes of the frames the capture wrote; a report it cannot write stops it
// before the show.
#include "flash/flash_report.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/vesk-flash-report-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

test::ProgramRun capture(std::vector<std::string> args) {
    args.insert(args.begin(), VESK_CAPTURE_BINARY);
    return test::runProgram(args);
}

// Three seconds of the show's opening at 64x48, whose shimmer flashes.
const std::vector<std::string> kOpening{"--seed", "5", "--seconds", "3", "--size", "64x48", "--fps", "60"};

TEST(FlashReportRun, AloneOrBesideTheFramesTheReportIsTheAnalysersOfTheFramesWritten) {
    TempDir dir;
    const fs::path alone = dir.path / "alone.csv", beside = dir.path / "beside.csv", frames = dir.path / "frames";
    std::vector<std::string> aloneArgs = kOpening, besideArgs = kOpening;
    aloneArgs.insert(aloneArgs.end(), {"--flash-report", alone.string()});
    besideArgs.insert(besideArgs.end(), {"--out", frames.string(), "--flash-report", beside.string()});
    const test::ProgramRun first = capture(aloneArgs), second = capture(besideArgs);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_FALSE(fs::exists(dir.path / "frame_000000.png"));

    const std::string report = readText(alone);
    EXPECT_EQ(report, readText(beside));
    // The frames as written, read back and analysed here: every frame went through the analyser, in
    // order, with the pixels that were written (the cells are single pixels at this size, so the
    // PNG's top-first rows analyse as GL's bottom-first ones).
    flash::FlashAnalyser analyser(flash::FlashAnalyserSetup{64, 48, 60});
    flash::FlashSeconds seconds(60);
    for (int f = 0; f < 180; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", f);
        test::LabPicture picture;
        ASSERT_TRUE(test::readPng((frames / name).string(), &picture)) << name;
        seconds.add(analyser.addFrame(picture.rgba.data()));
    }
    std::string expected = flash::kFlashReportHeader;
    int flashes = 0;
    for (const flash::SecondFlashes& s : seconds.seconds()) {
        expected += flash::flashReportLine(s);
        flashes += s.flashes + s.redFlashes;
    }
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.rfind("second,flashes,red_flashes,largest_area,fail\n", 0), 0u);
    EXPECT_EQ(seconds.seconds().size(), 3u);
    EXPECT_GT(flashes, 0) << "the opening flashes, so the comparison above compares flashes";
}

TEST(FlashReportRun, AReportThatCannotBeWrittenStopsTheCaptureBeforeTheShow) {
    std::vector<std::string> args = kOpening;
    args.insert(args.end(), {"--flash-report", "/nonexistent-dir/report.csv"});
    const test::ProgramRun run = capture(args);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find("vesk-capture: /nonexistent-dir/report.csv: cannot write"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("frames"), std::string::npos) << "no frame was drawn: " << run.output;
}

}  // namespace
}  // namespace vesk
