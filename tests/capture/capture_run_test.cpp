// vesk-capture run as a user runs it, on Mesa with no display: reproducible frames and audio, the
// log against the director's tables, the MP4's streams, the whole show's end, and its errors.
#include "app/director_plan.h"
#include "app/startup_seeds.h"
#include "scenes/scene_catalogue.h"
#include "state/app_state.h"
#include "tests/support/lab_checks.h"
#include "tests/support/run_program.h"
#include "tests/support/scene_lab.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vesk {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::runProgram;

ProgramRun capture(std::vector<std::string> args, const char* path = nullptr) {
    args.insert(args.begin(), VESK_CAPTURE_BINARY);
    return runProgram(args, path);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> frameFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::map<std::string, std::string>> readLog(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    std::stringstream h(line);
    for (std::string field; std::getline(h, field, ',');) header.push_back(field);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::map<std::string, std::string> row;
        size_t i = 0;
        for (std::string field; std::getline(s, field, ','); ++i) row[i < header.size() ? header[i] : "?"] = field;
        rows.push_back(row);
    }
    return rows;
}

constexpr size_t kWavHeader = 44;

// Eight seconds at 10 frames a second: the first order entry and the ones after it.
const std::vector<std::string> kShortShow{"--seconds", "8", "--size", "160x120", "--fps", "10"};

TEST(CaptureRun, SameOptionsGiveTheSameFramesAndAudioAndAnotherSeedOtherFrames) {
    test::ScratchDir a, b, c;
    auto args = [&](const test::ScratchDir& dir, const char* seed) {
        std::vector<std::string> v = kShortShow;
        v.insert(v.end(), {"--seed", seed, "--out", dir.path.string(), "--log", (dir.path / "log.csv").string()});
        return v;
    };
    // The second run has the checking mode on: it changes nothing the capture writes.
    std::vector<std::string> checked = args(b, "5");
    checked.push_back("--check");
    const ProgramRun first = capture(args(a, "5")), second = capture(checked), other = capture(args(c, "6"));
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    ASSERT_EQ(other.exitStatus, 0) << other.output;
    // Into a pipe the progress comes as whole lines, the last frame's exactly once.
    EXPECT_EQ(first.output.find('\r'), std::string::npos) << first.output;
    const size_t last = first.output.find("80/80 frames");
    ASSERT_NE(last, std::string::npos) << first.output;
    EXPECT_EQ(first.output.find("80/80 frames", last + 1), std::string::npos) << first.output;
    EXPECT_EQ(first.output.back(), '\n');

    const auto names = frameFiles(a.path);
    ASSERT_EQ(names.size(), 80u);
    EXPECT_EQ(names.front(), "frame_000000.png");
    EXPECT_EQ(names.back(), "frame_000079.png");
    ASSERT_EQ(frameFiles(b.path), names);
    int differentFromOtherSeed = 0;
    for (const std::string& name : names) {
        EXPECT_EQ(readBytes(a.path / name), readBytes(b.path / name)) << name;
        differentFromOtherSeed += readBytes(a.path / name) != readBytes(c.path / name);
    }
    EXPECT_GT(differentFromOtherSeed, 40);

    const std::string audio = readBytes(a.path / "audio.wav");
    EXPECT_EQ(audio.size(), kWavHeader + 8 * 44100 * 4);
    EXPECT_EQ(audio, readBytes(b.path / "audio.wav"));
    EXPECT_NE(audio.find_first_not_of('\0', kWavHeader), std::string::npos) << "the song is heard";
    EXPECT_EQ(readBytes(a.path / "log.csv"), readBytes(b.path / "log.csv"));
}

TEST(CaptureRun, TheLogFollowsTheDirectorsTables) {
    test::ScratchDir dir;
    std::vector<std::string> args = kShortShow;
    args.insert(args.end(), {"--seed", "9", "--out", dir.path.string(), "--log", (dir.path / "log.csv").string()});
    const ProgramRun run = capture(args);
    ASSERT_EQ(run.exitStatus, 0) << run.output;

    AppState seeds;
    drawStartupSeeds(seeds, 9);
    const auto rows = readLog(dir.path / "log.csv");
    ASSERT_EQ(rows.size(), 80u);
    std::map<int, int> orders;
    for (size_t f = 0; f < rows.size(); ++f) {
        auto& row = rows[f];
        const int order = std::stoi(row.at("order"));
        orders[order] += 1;
        EXPECT_EQ(std::stoll(row.at("frame")), static_cast<long long>(f));
        EXPECT_EQ(std::stoi(row.at("nowMs")), static_cast<int>((f + 1) * 100)) << f;
        EXPECT_EQ(std::stoi(row.at("background")), backgroundSlot(order));
        EXPECT_EQ(std::stoi(row.at("foreground")), foregroundSlot(order, seeds.runSeed2));
        const double progress = std::stod(row.at("progress"));
        EXPECT_GE(progress, 0.0);
        EXPECT_LE(progress, 1.0);
        if (order == 0 && f < 35) {
            EXPECT_NEAR(progress, (f + 1) * 100 / 4000.0, 1e-6) << f;
        }
        EXPECT_TRUE(row.at("clear") == "0" || row.at("clear") == "1");
    }
    EXPECT_EQ(std::stoi(rows.front().at("order")), 0) << "the show opens with order 0";
    EXPECT_GE(orders.size(), 2u) << "the song moves on within eight seconds";
}

TEST(CaptureRun, Mp4HasOneVideoAndOneAudioStreamOfEqualLength) {
    test::ScratchDir dir;
    const fs::path mp4 = dir.path / "show.mp4";
    const ProgramRun run = capture({"--seconds", "2", "--size", "160x120", "--fps", "30", "--mp4", mp4.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const ProgramRun probe = runProgram({"/usr/bin/ffprobe", "-v", "error", "-show_entries",
                                  "stream=codec_type,codec_name,width,height,r_frame_rate,sample_rate,channels,duration",
                                  "-of", "default=noprint_wrappers=1", mp4.string()});
    ASSERT_EQ(probe.exitStatus, 0) << probe.output;
    const std::string& p = probe.output;
    EXPECT_NE(p.find("codec_name=h264"), std::string::npos) << p;
    EXPECT_NE(p.find("width=160"), std::string::npos) << p;
    EXPECT_NE(p.find("height=120"), std::string::npos) << p;
    EXPECT_NE(p.find("r_frame_rate=30/1"), std::string::npos) << p;
    EXPECT_NE(p.find("codec_name=aac"), std::string::npos) << p;
    EXPECT_NE(p.find("sample_rate=44100"), std::string::npos) << p;
    EXPECT_NE(p.find("channels=2"), std::string::npos) << p;
    std::vector<double> durations;
    std::stringstream lines(p);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("duration=", 0) == 0) durations.push_back(std::stod(line.substr(9)));
    ASSERT_EQ(durations.size(), 2u) << p;
    EXPECT_NEAR(durations[0], 2.0, 1.0 / 30);
    EXPECT_NEAR(durations[1], 2.0, 1.0 / 30);
}

// The cap is what a download-sized release video is made with. The encoder's buffer lets a clip
// this short start with two megabits more than the cap allows a second.
TEST(CaptureRun, Mp4MaxMbpsHoldsTheVideoUnderItsRate) {
    test::ScratchDir dir;
    auto videoBitsPerSecond = [&](const std::vector<std::string>& extra) {
        const fs::path mp4 = dir.path / "show.mp4";
        std::vector<std::string> args{"--seconds", "4", "--size", "320x240", "--fps", "30", "--mp4", mp4.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProgramRun run = capture(args);
        EXPECT_EQ(run.exitStatus, 0) << run.output;
        const ProgramRun probe = runProgram({"/usr/bin/ffprobe", "-v", "error", "-select_streams", "v",
                                             "-show_entries", "stream=bit_rate", "-of", "csv=p=0", mp4.string()});
        EXPECT_EQ(probe.exitStatus, 0) << probe.output;
        return std::stod(probe.output);
    };
    const double free = videoBitsPerSecond({});
    const double capped = videoBitsPerSecond({"--mp4-max-mbps", "1"});
    EXPECT_GT(free, 2e6) << "the uncapped video must be above the cap for the test to mean anything";
    EXPECT_LT(capped, 1e6 + 2e6 / 4);
}

TEST(CaptureRun, TheWholeShowEndsWhereTheArrangementEnds) {
    test::ScratchDir dir;
    const ProgramRun run =
        capture({"--check", "--seed", "3", "--size", "64x48", "--fps", "2", "--out", dir.path.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    // The same arrangement rendered by xmrender ends at the same sample.
    const fs::path wav = dir.path / "show.wav";
    const ProgramRun render = runProgram({VESK_XMRENDER_BINARY, "--show", "--seed", "3", VESK_SONG_XM, wav.string()});
    ASSERT_EQ(render.exitStatus, 0) << render.output;
    const uint64_t songFrames = (fs::file_size(wav) - kWavHeader) / 4;
    const uint64_t frames = frameFiles(dir.path).size();
    EXPECT_EQ(frames, songFrames * 2 / 44100);
    EXPECT_GT(frames, 2u * 30) << "a show lasts more than half a minute";
    EXPECT_EQ(fs::file_size(dir.path / "audio.wav"), kWavHeader + frames * 44100 / 2 * 4);
}

TEST(CaptureRun, TheClocksLargestSecondsStartTheShowAsTheirLow31BitsDo) {
    // 2106-02-07 06:28:16 UTC is 2^32 seconds: srand gets 0, so the start-up draws, the director
    // and the song are those of second 0, byte for byte. The generator's top state bit never reaches
    // its 15-bit results, so 2^31 (2038-01-19 03:14:08 UTC) gives that show too. 2^32 - 1 runs as an
    // ordinary seed.
    test::ScratchDir zero, wrapped, y2038, last;
    auto run = [&](const test::ScratchDir& dir, const char* seed) {
        std::vector<std::string> args = kShortShow;
        args.insert(args.end(), {"--check", "--seed", seed, "--out", dir.path.string(), "--log",
                                 (dir.path / "log.csv").string()});
        const ProgramRun r = capture(args);
        EXPECT_EQ(r.exitStatus, 0) << seed << ": " << r.output;
    };
    run(zero, "0");
    run(wrapped, "4294967296");
    run(y2038, "2147483648");
    run(last, "4294967295");
    for (const test::ScratchDir* same : {&wrapped, &y2038}) {
        EXPECT_EQ(readBytes(same->path / "log.csv"), readBytes(zero.path / "log.csv"));
        EXPECT_EQ(readBytes(same->path / "audio.wav"), readBytes(zero.path / "audio.wav"));
        EXPECT_EQ(readBytes(same->path / "frame_000079.png"), readBytes(zero.path / "frame_000079.png"));
    }
    EXPECT_NE(readBytes(last.path / "audio.wav"), readBytes(zero.path / "audio.wav"));
    AppState seeds;
    drawStartupSeeds(seeds, 4294967295LL);
    const auto rows = readLog(last.path / "log.csv");
    ASSERT_EQ(rows.size(), 80u);
    for (const auto& row : rows)
        EXPECT_EQ(std::stoi(row.at("foreground")), foregroundSlot(std::stoi(row.at("order")), seeds.runSeed2));
}

TEST(CaptureRun, EveryLabSceneThroughThePassesLeavesNoGlErrorAndResidentSizesAreReported) {
    // Each scene of the catalogue, two frames after the post passes, with the checks on.
    for (const SceneEntry* entry : kSceneCatalogue) {
        const char* scene = entry->name;
        test::ScratchDir dir;
        const ProgramRun run = capture({"--check", "--resident", "--scene", scene, "--frames", "2", "--progress",
                                        "0.2:0.9", "--stage", "final", "--size", "64x48", "--out", dir.path.string()});
        EXPECT_EQ(run.exitStatus, 0) << scene << ": " << run.output;
        EXPECT_EQ(frameFiles(dir.path).size(), 2u) << scene;
        // "vesk-capture: resident N kB after loading", then "... at the end", with sizes above 10 MB.
        long long loaded = 0, ended = 0;
        const size_t at = run.output.find("vesk-capture: resident ");
        ASSERT_NE(at, std::string::npos) << run.output;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at, "vesk-capture: resident %lld kB after loading", &loaded), 1);
        const size_t end = run.output.find("vesk-capture: resident ", at + 1);
        ASSERT_NE(end, std::string::npos) << run.output;
        ASSERT_EQ(std::sscanf(run.output.c_str() + end, "vesk-capture: resident %lld kB at the end", &ended), 1);
        EXPECT_GT(loaded, 10 * 1024) << scene;
        EXPECT_GE(ended, loaded / 2) << scene;
    }
}

TEST(CaptureRun, ErrorsAreOneLineAndNonZero) {
    test::ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* path;
        int status;
        const char* says;
    };
    const std::vector<Case> cases{
        {{"--fps", "0", "--out", dir.path.string()}, nullptr, 2, "--fps"},
        {{"--seconds", "1", "--out", "/proc/vesk-capture"}, nullptr, 1, "/proc/vesk-capture"},
        {{"--seconds", "1", "--mp4", "/proc/vesk.mp4"}, nullptr, 1, "/proc/vesk.mp4"},
        {{"--seconds", "1", "--mp4", (dir.path / "a.mp4").string()}, "/nonexistent", 1, "ffmpeg"},
        {{"--seconds", "1", "--size", "161x120", "--mp4", (dir.path / "a.mp4").string()}, nullptr, 1, "even"},
        {{"--scene", "no-such-scene", "--out", dir.path.string()}, nullptr, 2, "path-sprites"},
        {{"--scene", "lathe", "--background", "grey", "--out", dir.path.string()}, nullptr, 2, "--background"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = capture(c.args, c.path);
        EXPECT_EQ(run.exitStatus, c.status) << c.args[0] << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.rfind("vesk-capture: ", 0), 0u) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir.path / "a.mp4"));
}

// Frames are written off the frame loop; an output that fails part-way still ends the run with
// one line naming the first frame that failed, and every frame before it is whole.
TEST(CaptureRun, AnOutputFailingPartWayEndsTheRunWithOneLine) {
    test::ScratchDir dir;
    // A folder where frame 5 should go makes that frame unwritable.
    const fs::path frames = dir.path / "frames";
    fs::create_directories(frames / "frame_000005.png");
    // An ffmpeg that takes nothing: it ends at once, so the pipe breaks on the first frames.
    const fs::path bin = dir.path / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "ffmpeg") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "ffmpeg", fs::perms::owner_all);
    const std::string path = bin.string() + ":/usr/bin:/bin";

    struct Case {
        std::vector<std::string> args;
        const char* path;
        std::string says;
    };
    const std::vector<Case> cases{
        {{"--out", frames.string()}, nullptr, "vesk-capture: " + (frames / "frame_000005.png").string() + ": cannot write"},
        {{"--mp4", (dir.path / "a.mp4").string()}, path.c_str(), "vesk-capture: ffmpeg stopped taking frames"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--seconds", "3", "--size", "320x240", "--fps", "10"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = capture(args, c.path);
        EXPECT_EQ(run.exitStatus, 1) << run.output;
        EXPECT_NE(run.output.find("\n" + c.says + "\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("30/30 frames"), std::string::npos) << "no progress past the failure: " << run.output;
        EXPECT_EQ(run.output.find("vesk-capture: ", run.output.find(c.says) + 1), std::string::npos)
            << "the failure is the last line: " << run.output;
    }
    for (int f = 0; f < 5; ++f) {
        const fs::path png = frames / ("frame_00000" + std::to_string(f) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        const std::string bytes = readBytes(png);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << png;
        EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "IEND") << png << " is whole";
    }
    EXPECT_FALSE(fs::exists(frames / "audio.wav"));
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

int darkPixels(const test::LabPicture& picture) {
    int dark = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) dark += picture.rgba[i] < 128;
    return dark;
}

// Frames after the first draw over the previous frame's picture: the scene target is cleared on
// frame 0 only, as on a show frame whose order seed does not clear.
TEST(SceneLab, ClearsTheSceneTargetOnTheFirstFrameOnly) {
    const test::LabRun single = test::runSceneLab("circles", {"--progress", "1"});
    const test::LabRun overlaid = test::runSceneLab("circles", {"--frames", "3", "--progress", "0:1"});
    ASSERT_EQ(single.exitStatus, 0) << single.output;
    ASSERT_EQ(overlaid.exitStatus, 0) << overlaid.output;
    ASSERT_EQ(single.frames.size(), 1u);
    ASSERT_EQ(overlaid.frames.size(), 3u);
    EXPECT_EQ(single.frames[0].width, 1024);
    EXPECT_EQ(single.frames[0].height, 1024);
    // The last frame holds its own circles and those of the two frames before.
    EXPECT_GT(darkPixels(overlaid.frames[2]), darkPixels(single.frames[0]) + 1000);
    EXPECT_GT(darkPixels(overlaid.frames[2]), darkPixels(overlaid.frames[1]));
}

TEST(SceneLab, FinalStageIsTheWindowAfterThePasses) {
    const test::LabRun run = test::runSceneLab("circles", {"--stage", "final", "--size", "320x240"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 1u);
    EXPECT_EQ(run.frames[0].width, 320);
    EXPECT_EQ(run.frames[0].height, 240);
}

// The additive scenes add light to what is under them: over the white clear they stay white, over
// black they show, in the first frame and in the next one drawn over it. White, the default, is
// exactly the lab's output without the option.
TEST(SceneLab, BlackBackgroundShowsAnAdditiveScene) {
    const std::vector<std::string> args{"--frames", "2", "--progress", "0.5", "--order-seeds", "7,21,40"};
    const auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), args.begin(), args.end());
        return test::runSceneLab("ring-tunnel", extra);
    };
    const test::LabRun plain = with({});
    const test::LabRun white = with({"--background", "white"});
    const test::LabRun black = with({"--background", "black"});
    for (const test::LabRun* run : {&plain, &white, &black}) {
        ASSERT_EQ(run->exitStatus, 0) << run->output;
        ASSERT_EQ(run->frames.size(), 2u) << run->output;
    }
    for (size_t f = 0; f < 2; ++f) {
        EXPECT_EQ(plain.frames[f].rgba, white.frames[f].rgba) << "frame " << f;
        EXPECT_EQ(test::countPixels(plain.frames[f].rgba, [](const uint8_t* p) { return !test::isWhite(p); }), 0);
        const std::vector<uint8_t>& shown = black.frames[f].rgba;
        const int pixels = static_cast<int>(shown.size() / 4);
        const int unlit = test::countPixels(shown, [](const uint8_t* p) { return p[0] + p[1] + p[2] == 0; });
        const int bright = test::countPixels(shown, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 96; });
        EXPECT_GT(unlit, pixels / 100) << "frame " << f << ": the black background is not left anywhere";
        EXPECT_GT(bright, pixels / 100) << "frame " << f << ": the scene drew nearly nothing";
        EXPECT_LT(test::countPixels(shown, test::isWhite), pixels / 2) << "frame " << f;
    }
}

// The lathe reflects whatever texture is bound when it draws: in the show the background scene's,
// in the lab the one --bound-texture names. At row 6 the object is turned into view.
TEST(SceneLab, TheLatheReflectsTheBoundTexture) {
    const auto lathe = [](const char* texture) {
        return test::runSceneLab("lathe", {"--row", "6", "--background", "black", "--bound-texture", texture});
    };
    const test::LabRun first = lathe("0:0");
    const test::LabRun other = lathe("4:1");
    for (const test::LabRun* run : {&first, &other}) {
        ASSERT_EQ(run->exitStatus, 0) << run->output;
        ASSERT_EQ(run->frames.size(), 1u) << run->output;
        const std::vector<uint8_t>& rgba = run->frames[0].rgba;
        // Translucent violet over the reflection: lit, and bluer than green.
        const int lit = test::countPixels(rgba, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 96; });
        const int violet = test::countPixels(rgba, [](const uint8_t* p) { return p[2] > p[1] + 4 && p[0] > p[1]; });
        EXPECT_GT(lit, static_cast<int>(rgba.size() / 4 / 50));
        EXPECT_GT(violet, lit / 2);
    }
    EXPECT_NE(first.frames[0].rgba, other.frames[0].rgba) << "the bound texture is not what the lathe reflects";
}

}  // namespace
}  // namespace vesk
