// The least blend of a held cell: the share leastSafeShare finds from the trackers' safe intervals
// is the least step of the grid that counts nothing (one step less counts), it is where ten
// halvings of the way land, and the intervals alone put it within a step. Over cells whose
// trackers have been taken through random light: every tracker state (before the first
// transition, rising, falling, counted or not), colours at the darker-state limit, at the edge of
// saturated red and far from both, and all three targets.
#include "flash/least_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace vesk::flash {
namespace {

constexpr float kGridStep = 1.0f / 1024;

// Colours near the rules' edges as often as anywhere: greys about the darker-state limits, reds
// about the edge of saturated red, and any colour.
LinearRgb randomColour(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), near(-0.06f, 0.06f);
    switch (random() % 4) {
    case 0: {
        const float grey = std::clamp(CautiousLuminanceRule::kDarkerBelow + near(random), 0.0f, 1.0f);
        return {grey, grey, grey};
    }
    case 1: {
        const float r = unit(random), share = std::clamp(kSaturatedRedShare - 0.02f + near(random), 0.0f, 1.0f);
        const float rest = share > 0 ? r * (1 - share) / share : 0;  // g + b for R / (R + G + B) == share
        return {r, rest * 0.5f, rest * 0.5f};
    }
    case 2: return {unit(random), unit(random) * 0.1f, unit(random) * 0.1f};
    default: return {unit(random), unit(random), unit(random)};
    }
}

TEST(LeastBlendTest, TheShareFoundIsTheLeastSafeStepAndWhereHalvingLands) {
    std::mt19937 random(2027);
    const LinearRgb white{1, 1, 1}, black{0, 0, 0};
    int tried = 0, held = 0, alreadySafe = 0, neverSafe = 0;
    std::array<int, 3> directions{};  // trackers met before the first transition, rising, falling
    for (int cell = 0; cell < 4000; ++cell) {
        CellTrack luminance, red;
        LinearRgb previous = randomColour(random);
        const int frames = 1 + static_cast<int>(random() % 12);
        for (int f = 0; f < frames; ++f) {
            previous = randomColour(random);
            stepCellLight<LuminanceRule, RedRule>(luminance, red, previous, kBothKindBits);
        }
        ++directions[static_cast<size_t>(luminance.direction + 1)];
        for (int attempt = 0; attempt < 4; ++attempt) {
            const LinearRgb from = randomColour(random);
            const uint8_t limited = static_cast<uint8_t>(1 + random() % 3);
            for (const LinearRgb& toward : {white, black, previous}) {
                SCOPED_TRACE(testing::Message() << "cell " << cell << ", attempt " << attempt << ", limited " << int(limited)
                                                << ", from " << from.r << " " << from.g << " " << from.b << ", toward "
                                                << toward.r << " " << toward.g << " " << toward.b);
                ++tried;
                const float share = leastSafeShare(luminance, red, from, toward, limited);
                ASSERT_EQ(share, leastSafeShareByHalving(luminance, red, from, toward, limited));
                if (share == 2.0f) {
                    EXPECT_TRUE(countsCautiously(luminance, red, toward, limited));
                    ++neverSafe;
                    continue;
                }
                const int step = static_cast<int>(share * 1024);
                ASSERT_EQ(step * kGridStep, share);
                ASSERT_GE(step, 1);
                const LinearRgb shown = step == 1024 ? toward : blendLight(from, toward, share);
                EXPECT_FALSE(countsCautiously(luminance, red, shown, limited));
                // The point read off the intervals is within one step of it: the grid check only
                // settles the rounding.
                const int pointStep = std::max(1, static_cast<int>(std::ceil(
                                                      pointPastCounting(luminance, red, from, toward, limited) * 1024)));
                EXPECT_LE(std::abs(pointStep - step), 1) << "step " << step << ", read off " << pointStep;
                if (step > 1) {
                    EXPECT_TRUE(countsCautiously(luminance, red, blendLight(from, toward, share - kGridStep), limited));
                    ++held;
                } else {
                    ++alreadySafe;
                }
            }
        }
    }
    // The cases were of every kind.
    EXPECT_GT(held, tried / 10);
    EXPECT_GT(alreadySafe, tried / 10);
    EXPECT_GT(neverSafe, 0);
    for (const int count : directions) EXPECT_GT(count, 100);
}

}  // namespace
}  // namespace vesk::flash
