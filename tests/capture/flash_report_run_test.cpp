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

// The number of report lines with `fail` 1.
int failingSeconds(const std::string& report) {
    std::istringstream lines(report);
    std::string line;
    int failing = 0;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) failing += line.size() >= 2 && line.compare(line.size() - 2, 2, ",1") == 0;
    return failing;
}

TEST(FlashReportRun, GentleChangesOnlyThePicturesAndNoSecondFailsWhereTheShowFails) {
    // Four seconds of seed 3 at 30 frames a second: as drawn, most of its seconds fail.
    const std::vector<std::string> show{"--seed", "3", "--seconds", "4", "--size", "128x96", "--fps", "30"};
    TempDir dir;
    const auto run = [&](const char* name, bool gentle) {
        std::vector<std::string> args = show;
        args.insert(args.end(), {"--out", (dir.path / name).string(), "--log", (dir.path / name / "log.csv").string(),
                                 "--flash-report", (dir.path / name / "report.csv").string()});
        if (gentle) args.push_back("--gentle");
        return capture(args);
    };
    const test::ProgramRun plain = run("plain", false), again = run("again", false), gentle = run("gentle", true);
    ASSERT_EQ(plain.exitStatus, 0) << plain.output;
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    ASSERT_EQ(gentle.exitStatus, 0) << gentle.output;

    const fs::path p = dir.path / "plain", a = dir.path / "again", g = dir.path / "gentle";
    EXPECT_EQ(readText(p / "log.csv"), readText(g / "log.csv")) << "the same show, decision for decision";
    EXPECT_EQ(readText(p / "audio.wav"), readText(g / "audio.wav"));
    int changed = 0, plainChanged = 0;
    for (int f = 0; f < 120; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", f);
        ASSERT_TRUE(fs::exists(g / name)) << name;
        changed += readText(p / name) != readText(g / name);
        plainChanged += readText(p / name) != readText(a / name);
    }
    EXPECT_EQ(plainChanged, 0) << "without --gentle the frames are the show's own, every time";
    EXPECT_GT(changed, 30) << "with it, the pictures change where the show flashes";
    EXPECT_GE(failingSeconds(readText(p / "report.csv")), 2) << readText(p / "report.csv");
    EXPECT_EQ(failingSeconds(readText(g / "report.csv")), 0) << readText(g / "report.csv");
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
