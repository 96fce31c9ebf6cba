// The capture's command line and its clock arithmetic.
#include "tools/capture/capture_options.h"
#include "app/driven_timing.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk::capture {
namespace {

// Checks the capture tool's command line parser and the arithmetic that ties video frames to audio
// samples. This helper hands a list of words to parseCaptureOptions without a program name in
// front, so the first element is already an option. The tests then read the filled CaptureOptions,
// or the error text when the parse is refused. Several tests parse repeatedly into one
// CaptureOptions and expect each parse to start again from the defaults. The timing test stands
// apart and uses plain numbers.
bool parse(std::vector<const char*> args, CaptureOptions* options, std::string* error) {
    return parseCaptureOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CaptureOptions, DefaultsAndEveryOption) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--out", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.seed, 1);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 768);
    EXPECT_EQ(o.fps, 60);
    // An absent length differs from any number: captureFrameCount receives it as nullopt and then
    // lets the song alone set the length.
    EXPECT_FALSE(o.seconds.has_value());
    EXPECT_FALSE(o.lab());

    // The same object held --out from the parse above. Giving both outputs is an error, so this
    // succeeds only if the earlier path has been forgotten.
    ASSERT_TRUE(parse({"--seed", "77", "--size", "640x480", "--fps", "25", "--seconds", "2.5", "--log", "l.csv",
                       "--mp4", "a.mp4"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.seed, 77);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.fps, 25);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.mp4Path, "a.mp4");
    // Without the option the cap stays absent rather than becoming 0, a value the parser refuses
    // when it is typed.
    EXPECT_FALSE(o.mp4MaxMbps.has_value());
    ASSERT_TRUE(parse({"--mp4", "a.mp4", "--mp4-max-mbps", "16"}, &o, &error)) << error;
    EXPECT_EQ(*o.mp4MaxMbps, 16);

    // Naming a scene switches to the lab mode, the only one that accepts --frames or --background,
    // and there --out is required.
    ASSERT_TRUE(parse({"--scene", "solids", "--frames", "3", "--progress", "0.25:0.75", "--order", "9", "--row", "4",
                       "--order-seeds", "1,2,3", "--run-seeds", "4,5,6", "--rand-seed", "7", "--scene-rand-seed",
                       "4294967295", "--stage", "final", "--out", "d"},
                      &o, &error))
        << error;
    EXPECT_TRUE(o.lab());
    EXPECT_EQ(o.frames, 3);
    // The colon splits the range into its start and end: "0.25:0.75" gives 0.25 and 0.75.
    EXPECT_FLOAT_EQ(o.progressFrom, 0.25f);
    EXPECT_FLOAT_EQ(o.progressTo, 0.75f);
    EXPECT_EQ(o.order, 9);
    EXPECT_EQ(o.row, 4);
    // The lists keep the order typed and are indexed from 0, so element 1 of "1,2,3" is 2.
    EXPECT_EQ(*o.orderSeeds[1], 2);
    EXPECT_EQ(*o.runSeeds[2], 6);
    EXPECT_EQ(*o.randSeed, 7u);
    // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value; reading it through a signed
    // 32-bit type would not fit.
    EXPECT_EQ(*o.sceneRandSeed, 4294967295u);
    EXPECT_EQ(o.stage, LabStage::Final);
    // No background was given in this command line, so white is the default.
    EXPECT_EQ(o.background, LabBackground::White);

    ASSERT_TRUE(parse({"--scene", "lathe", "--background", "black", "--out", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.background, LabBackground::Black);
    ASSERT_TRUE(parse({"--scene", "lathe", "--background", "white", "--out", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.background, LabBackground::White);
    EXPECT_FALSE(o.boundTextureSet.has_value());
    // The text is set, then index. Index 7 is accepted here, while the list of bad lines refuses
    // "0:8".
    ASSERT_TRUE(parse({"--scene", "lathe", "--bound-texture", "4:7", "--out", "d"}, &o, &error)) << error;
    EXPECT_EQ(*o.boundTextureSet, 4);
    EXPECT_EQ(*o.boundTextureIndex, 7);

    // A single number without a colon fills both ends, so progress stays at 0.3 for the whole run.
    ASSERT_TRUE(parse({"--scene", "zoom", "--progress", "0.3", "--out", "d"}, &o, &error));
    EXPECT_FLOAT_EQ(o.progressFrom, 0.3f);
    EXPECT_FLOAT_EQ(o.progressTo, 0.3f);
}

TEST(CaptureOptions, CheckResidentAndGentleAreSwitchesOfBothModes) {
    CaptureOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--out", "d"}, &o, &error)) << error;
    EXPECT_FALSE(o.check);
    EXPECT_FALSE(o.resident);
    EXPECT_FALSE(o.gentle);
    // A switch takes no value: the option after it is read as an option.
    ASSERT_TRUE(parse({"--check", "--seed", "4294967296", "--resident", "--out", "d"}, &o, &error)) << error;
    EXPECT_TRUE(o.check);
    EXPECT_TRUE(o.resident);
    EXPECT_FALSE(o.gentle);
    // 4294967296 is 2^32, one more than 32 bits can hold; a seed cut to 32 bits would come out as
    // 0.
    EXPECT_EQ(o.seed, 4294967296);
    // The report counts as an output, so this line is valid without --out or --mp4.
    ASSERT_TRUE(parse({"--gentle", "--seed", "7", "--flash-report", "r.csv"}, &o, &error)) << error;
    EXPECT_TRUE(o.gentle);
    // The previous parse set this switch in the same object, so false shows that switches are
    // reset as well.
    EXPECT_FALSE(o.check);
    EXPECT_EQ(o.seed, 7);
    ASSERT_TRUE(parse({"--scene", "fluid", "--out", "d", "--check", "--gentle"}, &o, &error)) << error;
    EXPECT_TRUE(o.lab());
    EXPECT_TRUE(o.check);
    EXPECT_TRUE(o.gentle);
    EXPECT_FALSE(o.resident);
    // The largest second a signed 64-bit clock gives is a seed like any other.
    ASSERT_TRUE(parse({"--seed", "9223372036854775807", "--out", "d"}, &o, &error)) << error;
    EXPECT_EQ(o.seed, INT64_MAX);
    // One more than INT64_MAX must be refused, not wrapped to a negative seed or clamped to the
    // largest one.
    EXPECT_FALSE(parse({"--seed", "9223372036854775808", "--out", "d"}, &o, &error));
}

TEST(CaptureOptions, BadCommandLinesSayWhatIsWrongInOneLine) {
    // Apart from the first, empty line, a row is meant to break one rule, so that a refusal points
    // to that rule. A new option that changes what may be combined needs its own rows here.
    const std::vector<std::vector<const char*>> bad{
        {},                                          // no output
        {"--out", "d", "--mp4", "a.mp4"},            // both outputs
        {"--out"},                                   // a missing value
        {"--out", "d", "--size", "640"},             // not WxH
        {"--out", "d", "--size", "0x480"},
        {"--out", "d", "--fps", "0"},
        {"--out", "d", "--fps", "sixty"},
        {"--out", "d", "--seconds", "-1"},
        {"--out", "d", "--seed", "-3"},
        {"--out", "d", "--frames", "2"},             // a lab option without --scene
        {"--scene", "solids"},                       // the lab without --out
        {"--scene", "solids", "--out", "d", "--mp4", "a.mp4"},
        {"--scene", "solids", "--out", "d", "--order-seeds", "1,2"},
        {"--scene", "solids", "--out", "d", "--order-seeds", "1,2,3,4"},
        {"--scene", "solids", "--out", "d", "--run-seeds", "1,-2,3"},
        {"--scene", "solids", "--out", "d", "--run-seeds", "1,32768,3"},  // beyond what rand() gives
        {"--scene", "solids", "--out", "d", "--stage", "post"},
        {"--scene", "solids", "--out", "d", "--background", "grey"},
        {"--scene", "solids", "--out", "d", "--background", "Black"},
        {"--out", "d", "--background", "black"},    // the lab's option without --scene
        {"--scene", "lathe", "--out", "d", "--bound-texture", "3:0"},  // set 3 is never uploaded
        {"--scene", "lathe", "--out", "d", "--bound-texture", "5:0"},
        {"--scene", "lathe", "--out", "d", "--bound-texture", "0:8"},
        {"--scene", "lathe", "--out", "d", "--bound-texture", "0"},
        {"--scene", "lathe", "--out", "d", "--bound-texture", "0:"},
        {"--scene", "solids", "--out", "d", "--progress", "a:b"},
        {"--out", "d", "--mp4-max-mbps", "16"},     // a cap without a video
        {"--mp4", "a.mp4", "--mp4-max-mbps", "0"},
        {"--mp4", "a.mp4", "--mp4-max-mbps", "1001"},
        {"--mp4", "a.mp4", "--mp4-max-mbps", "2.5"},
        {"--scene", "solids", "--out", "d", "--mp4-max-mbps", "4"},
        {"--out", "d", "--bogus", "1"},
        {"--out", "d", "stray"},
        {"--flash-report"},                                          // a missing value
        {"--flash-report", ""},
        {"--out", "d", "--mp4", "a.mp4", "--flash-report", "f.csv"},  // still one of the two at most
        {"--scene", "solids", "--out", "d", "--flash-report", "f.csv"},
    };
    for (const auto& args : bad) {
        // New objects for each row keep an error text left by one refusal from satisfying the
        // checks of the next.
        CaptureOptions o;
        std::string error;
        std::string line;
        // The words are joined again only for the failure message, so a failing row can be
        // recognised by its command line.
        for (const char* a : args) line += std::string(a) + " ";
        EXPECT_FALSE(parse(args, &o, &error)) << line;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the program's prefix.
        EXPECT_EQ(error.rfind("vesk-capture: ", 0), 0u) << line << "-> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CaptureOptions, TheFlashReportGoesWithEitherOutputOrAlone) {
    const std::vector<std::vector<const char*>> good{
        {"--flash-report", "f.csv"}, {"--out", "d", "--flash-report", "f.csv"}, {"--flash-report", "f.csv", "--mp4", "a.mp4"}};
    for (const auto& args : good) {
        CaptureOptions o;
        std::string error;
        ASSERT_TRUE(parse(args, &o, &error)) << error;
        EXPECT_EQ(o.flashReportPath, "f.csv");
        EXPECT_FALSE(o.lab());
    }
}

// A frame reads the clock at its end, not its start: sample (f + 1) * 44100 / F. At 60 frames a
// second one frame lasts 735 samples, so frame 0 reads 735 and frame 59 reads 60 * 735 = 44100. At
// 7 a second the step is 6300, and frame 2 reads 18900.
TEST(CaptureTiming, FramesReadTheirEndTimeAndTheSongSetsTheLength) {
    EXPECT_EQ(sampleAtFrame(0, 60), 735u);
    EXPECT_EQ(sampleAtFrame(59, 60), 44100u);
    EXPECT_EQ(sampleAtFrame(0, 7), 6300u);
    EXPECT_EQ(sampleAtFrame(2, 7), 18900u);
    // The frames whose time lies inside the song: (f + 1) / F <= length.
    EXPECT_EQ(captureFrameCount(44100, 60, std::nullopt), 60);
    // One sample short of a second, the 60th frame would end at sample 44100, past the song's end,
    // so it is dropped and 59 remain.
    EXPECT_EQ(captureFrameCount(44099, 60, std::nullopt), 59);
    // The song lasts 441000 / 44100 = 10 seconds, so the requested 3 seconds are the shorter
    // limit: 3 * 60 = 180 frames.
    EXPECT_EQ(captureFrameCount(441000, 60, 3.0), 180);
    EXPECT_EQ(captureFrameCount(44100, 60, 3.0), 60);  // the song ends first
    // The sample count for n frames equals the time read by the last of them, so sound and picture
    // end together: 180 * 735 = 132300. The next case gives 18900, the value of sampleAtFrame(2,
    // 7) above.
    EXPECT_EQ(captureSampleCount(180, 60), 132300u);
    EXPECT_EQ(captureSampleCount(3, 7), 18900u);
}

}  // namespace
}  // namespace vesk::capture
