// The scene generator and the helpers that draw from it; seedColour; spherical.
#include "state/app_state.h"
#include "scenes/scene_random.h"
#include "scenes/seed_colour.h"

#include "tests/scenes/expect_vec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk {
namespace {

// Read before any test runs, so it is the state the program starts with.
const uint32_t stateAtProgramStart = randomState();

using test::expectVec;

// Each case reseeds before drawing, so earlier draws can't shift the results. The expected values
// are rounded to five decimals, hence the 1e-5 tolerance.
TEST(SceneRandomTest, FloatsFromTheStartStateAndAfterSeed23) {
    EXPECT_EQ(stateAtProgramStart, 93186752u);
    struct Case {
        uint32_t seed;
        float first, second, third;
    };
    for (Case c : {Case{stateAtProgramStart, 0.09764f, 0.69138f, 0.98685f}, Case{23, 0.50731f, 0.20431f, 0.42289f}}) {
        setRandomSeed(c.seed);
        EXPECT_NEAR(randomFloat(), c.first, 1e-5f) << "seed " << c.seed;
        EXPECT_NEAR(randomFloat(), c.second, 1e-5f) << "seed " << c.seed;
        EXPECT_NEAR(randomFloat(), c.third, 1e-5f) << "seed " << c.seed;
    }
}

TEST(SceneRandomTest, FloatStepWrapsAndDividesByTwoToThe32Minus5) {
    // Odd state: 1 * 1588635695 - 0 * ...; even state 2: 0 - 1 * 1117695901, wrapped.
    setRandomSeed(1);
    EXPECT_FLOAT_EQ(randomFloat(), static_cast<float>(1588635695.0 / 4294967291.0));
    EXPECT_EQ(randomState(), 1588635695u);
    setRandomSeed(2);
    // The returned float is dropped because only the wrapped state matters here: 4294967296 -
    // 1117695901 = 3177271395.
    randomFloat();
    EXPECT_EQ(randomState(), 4294967296u - 1117695901u);
    // Zero is a fixed point of the step.
    setRandomSeed(0);
    EXPECT_EQ(randomFloat(), 0.0f);
    EXPECT_EQ(randomState(), 0u);
}

TEST(SceneRandomTest, IntAfterSeed23AndSharedState) {
    setRandomSeed(23);
    EXPECT_EQ(randomInt(), -87685946);
    // The state is the returned integer's bits read as unsigned: -87685946 + 4294967296 =
    // 4207281350.
    EXPECT_EQ(randomState(), 4207281350u);
    // The next draw continues from the same word: -564025558 * 4207281350 mod 2^32.
    const uint32_t next = 4207281350u * (0u - 564025558u);
    EXPECT_EQ(randomInt(), static_cast<int32_t>(next));
    // randomFloat continues from the state randomInt left.
    const uint32_t before = randomState();
    // Replays one float from the saved word, then reaches that word again from seed 23 through two
    // integer draws. Both paths do the same arithmetic, so the floats must match exactly.
    setRandomSeed(before);
    const float expected = randomFloat();
    setRandomSeed(23);
    randomInt();
    randomInt();
    EXPECT_EQ(randomFloat(), expected);
}

TEST(SceneRandomTest, HelpersDrawInTheirStatedOrder) {
    setRandomSeed(23);
    const float r1 = randomFloat(), r2 = randomFloat(), r3 = randomFloat();

    setRandomSeed(23);
    // Draws fill x, y, z in that order, each centred on zero, so side 4 gives -2 to 2: r1 near
    // 0.50731 makes x about 0.029.
    expectVec(randomInCube(4.0f), (r1 - 0.5f) * 4, (r2 - 0.5f) * 4, (r3 - 0.5f) * 4);
    setRandomSeed(23);
    // Here the first draw goes to z and the third to x, the reverse of the cube.
    expectVec(randomOffset(), r3 - 0.5f, r2 - 0.5f, r1 - 0.5f);
    setRandomSeed(23);
    const Vec3 s = randomOnSphere(2.0f);
    // The first draw sets the azimuth over a full turn, the second the polar angle over half a
    // turn.
    expectVec(s, 2 * std::sin(r2 * 3.141592f) * std::cos(r1 * 6.283184f),
              2 * std::sin(r2 * 3.141592f) * std::sin(r1 * 6.283184f), 2 * std::cos(r2 * 3.141592f));
    EXPECT_NEAR(s.length(), 2.0f, 1e-5f);
}

TEST(SphericalTest, Axes) {
    // Arguments are radius, polar angle from +z, then azimuth from +x towards +y. At polar angle 0
    // the azimuth of 1 has no effect.
    expectVec(spherical(3, 0, 1.0f), 0, 0, 3);
    expectVec(spherical(2, 3.141592f / 2, 0), 2, 0, 0);
    expectVec(spherical(2, 3.141592f / 2, 3.141592f / 2), 0, 2, 0);
    expectVec(spherical(1, 3.141592f, 0), 0, 0, -1);
}

TEST(SeedColourTest, FromTheOrderSeeds) {
    struct Case {
        int32_t s1, s2, s3;
        Vec3 expected;
    };
    // The rows fit the signed last digit of each seed over 10, with 0.45 added to blue: 19, 25, 7
    // gives 0.9, 0.5, 0.7 + 0.45. Components are not clamped, so -13 gives red -0.3 and blue can
    // exceed 1.
    for (Case c : {Case{0, 0, 0, {0, 0, 0.45f}}, Case{19, 25, 7, {0.9f, 0.5f, 1.15f}},
                   Case{32767, 10, 123, {0.7f, 0, 0.75f}}, Case{-13, 0, -1, {-0.3f, 0, 0.35f}}}) {
        appState.orderSeed1 = c.s1;
        appState.orderSeed2 = c.s2;
        appState.orderSeed3 = c.s3;
        SCOPED_TRACE(testing::Message() << c.s1 << "," << c.s2 << "," << c.s3);
        expectVec(seedColour(), c.expected.x, c.expected.y, c.expected.z);
    }
}

}  // namespace
}  // namespace vesk
