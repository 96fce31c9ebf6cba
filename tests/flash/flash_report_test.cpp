// The report's seconds: windows that end within a second, the area, the verdict, and the CSV lines.
#include "flash/flash_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk::flash {
namespace {

constexpr int kFps = 60;

TEST(FlashReportTest, ASecondTakesTheWindowsThatEndWithinIt) {
    // 64x48, black, 3.5 seconds; during second 1 (frames 60 to 119) white and black in turn, four
    // cycles, whose flashes complete on frames 68, 83, 98 and 113. The windows that end on frames 120
    // to 127 still hold all four, so second 2 fails too; second 3 is calm again and only half long.
    FlashAnalyser analyser(FlashAnalyserSetup{64, 48, kFps});
    FlashSeconds seconds(kFps);
    std::vector<uint8_t> rgba(64 * 48 * 4);
    for (int f = 0; f < 3 * kFps + kFps / 2; ++f) {
        const bool white = f >= kFps && f < 2 * kFps && (8 * (f - kFps) / kFps) % 2 == 0;
        std::fill(rgba.begin(), rgba.end(), white ? 255 : 0);
        seconds.add(analyser.addFrame(rgba.data()));
    }
    std::string report = kFlashReportHeader;
    for (const SecondFlashes& s : seconds.seconds()) report += flashReportLine(s);
    EXPECT_EQ(report,
              "second,flashes,red_flashes,largest_area,fail\n"
              "0,0,0,0.0000,0\n"
              "1,4,0,1.0000,1\n"
              "2,4,0,1.0000,1\n"
              "3,0,0,0.0000,0\n");
}

TEST(FlashReportTest, MoreThanThreeOfEitherKindFails) {
    struct Case {
        int flashes, redFlashes;
        bool fail;
    };
    const Case cases[] = {{3, 3, false}, {4, 0, true}, {0, 4, true}, {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(failsFlashThresholds(c.flashes, c.redFlashes), c.fail) << c.flashes << "," << c.redFlashes;
}

TEST(FlashReportTest, TheLargestAreaIsEitherKindsLargestShare) {
    FlashSeconds seconds(2);
    seconds.add(FrameFlashes{1, 0, 0.25, 0.5});
    seconds.add(FrameFlashes{0, 2, 0.125, 0.0});
    seconds.add(FrameFlashes{0, 0, 0.75, 0.0});
    ASSERT_EQ(seconds.seconds().size(), 2u);
    EXPECT_EQ(flashReportLine(seconds.seconds()[0]), "0,1,2,0.5000,0\n");
    EXPECT_EQ(flashReportLine(seconds.seconds()[1]), "1,0,0,0.7500,0\n");
}

}  // namespace
}  // namespace vesk::flash
