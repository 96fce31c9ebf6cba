// hermite, Path, QuadBezier, ramp and sineBump.
#include "scenes/curves.h"
#include "scenes/ramp.h"

#include "tests/scenes/expect_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vesk {
namespace {

using test::expectVec;

TEST(HermiteTest, EndsAreTheEndValuesWhateverTheTangents) {
    for (float t0 : {-50.0f, 0.0f, 3.0f})
        for (float t1 : {-7.0f, 0.0f, 100.0f}) {
            EXPECT_FLOAT_EQ(hermite(2.5f, t0, t1, -4.0f, 0.0f), 2.5f);
            EXPECT_FLOAT_EQ(hermite(2.5f, t0, t1, -4.0f, 1.0f), -4.0f);
        }
    // The middle: (p0 + p1) / 2 + (t0 - t1) / 8.
    EXPECT_FLOAT_EQ(hermite(0, 8, 0, 0, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(hermite(0, 0, 8, 0, 0.5f), -1.0f);
    EXPECT_FLOAT_EQ(hermite(2, 0, 0, 4, 0.5f), 3.0f);
}

TEST(HermiteTest, SegmentEvaluatesEachComponent) {
    HermiteSegment segment;
    expectVec(segment.evaluate(0.3f), 0, 0, 0);  // constructed all zero
    segment.set({0, 1, 2}, {8, 0, 0}, {0, 8, 0}, {4, 3, 2});
    expectVec(segment.evaluate(0.0f), 0, 1, 2);
    expectVec(segment.evaluate(1.0f), 4, 3, 2);
    expectVec(segment.evaluate(0.5f), 2 + 1, 2 - 1, 2);
}

class PathTest : public ::testing::Test {
protected:
    void SetUp() override {
        path.addPoint({0, 0, 0});
        path.addPoint({10, 0, 0});
        path.addPoint({10, 10, 0});
    }
    Path path;
};

TEST_F(PathTest, ThreePoints) {
    EXPECT_EQ(path.pointCount(), 3);
    struct Case {
        float u;
        Vec3 expected;
    };
    // u = 0.25: the first segment at f = 0.5 with tangents (10,0,0) and (0,10,0).
    // u = 0.75: the second segment at f = 0.5, tangent (0,10,0) then zero at the last point.
    for (Case c : {Case{0.0f, {0, 0, 0}}, Case{0.5f, {10, 0, 0}}, Case{1.0f, {10, 10, 0}},
                   Case{0.25f, {6.25f, -1.25f, 0}}, Case{0.75f, {10, 6.25f, 0}}}) {
        SCOPED_TRACE(c.u);
        expectVec(path.evaluate(c.u), c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST_F(PathTest, StepsPastTheEndsAreRefused) {
    // Past the end the walk stays on the last point, and the fraction keeps growing from there:
    // A = B = C = the last point, so the result is that point.
    expectVec(path.evaluate(1.5f), 10, 10, 0);
    expectVec(path.evaluate(3.0f), 10, 10, 0);
    // Before the start the walk takes no step: the first segment with f = (n-1)u - floor((n-1)u).
    HermiteSegment first;
    first.set({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 0});
    const Vec3 expected = first.evaluate(0.8f);  // u = -0.1: (n-1)u = -0.2, i = -1, f = 0.8
    expectVec(path.evaluate(-0.1f), expected.x, expected.y, expected.z);
}

TEST(PathSingleTest, OnePointEverywhere) {
    Path path;
    Vec3 p{1, 2, 3};
    path.addPoint(p);
    p.set(9, 9, 9);  // the path keeps its own copy
    for (float u : {0.0f, 0.3f, 1.0f}) expectVec(path.evaluate(u), 1, 2, 3);
}

TEST(QuadBezierTest, EndsAndMiddle) {
    QuadBezier curve({0, 0, 0}, {4, 8, 0}, {8, 0, 2});
    expectVec(curve.evaluate(0), 0, 0, 0);
    expectVec(curve.evaluate(1), 8, 0, 2);
    expectVec(curve.evaluate(0.5f), 4, 4, 0.5f);
}

TEST(RampTest, IntegerForms) {
    struct Case {
        int t, start, end;
        float expected;
    };
    for (Case c : {Case{5, 5, 10, 0.0f}, Case{6, 5, 10, 0.2f}, Case{10, 5, 10, 1.0f}, Case{-3, 5, 10, 0.0f},
                   Case{400, 5, 10, 1.0f}, Case{7, 10, 5, 0.0f}, Case{11, 10, 5, 1.0f}, Case{10, 10, 10, 0.0f},
                   Case{11, 10, 10, 1.0f}, Case{1500, 0, 6000, 0.25f}}) {
        EXPECT_FLOAT_EQ(ramp(c.t, c.start, c.end), c.expected) << c.t << " in " << c.start << ".." << c.end;
        EXPECT_FLOAT_EQ(ramp(c.t, IntInterval{c.start, c.end}), c.expected) << "pair form, " << c.t;
    }
}

TEST(RampTest, FloatForm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float t, start, end, expected;
    };
    for (Case c : {Case{0.5f, 0.5f, 1.0f, 0.0f}, Case{0.75f, 0.5f, 1.0f, 0.5f}, Case{1.0f, 0.5f, 1.0f, 1.0f},
                   Case{nan, 0.0f, 1.0f, 0.0f}, Case{0.7f, 1.0f, 0.5f, 0.0f}, Case{1.2f, 1.0f, 0.5f, 1.0f}})
        EXPECT_FLOAT_EQ(ramp(c.t, c.start, c.end), c.expected) << c.t << " in " << c.start << ".." << c.end;
}

TEST(SineBumpTest, ShapeAndLimits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float t, start, end, gain, expected;
    };
    for (Case c : {Case{0.5f, 0, 1, 0.5f, 0.5f}, Case{0.0f, 0, 1, 6, 0}, Case{1.0f, 0, 1, 6, 0},
                   Case{0.5f, 0, 1, 6, 1}, Case{0.5f, 0, 1, -1, 0}, Case{0.01f, 0, 1, -6, 0}, Case{nan, 0, 1, 6, 0},
                   Case{-0.2f, 0, 1, 6, 0}, Case{1.3f, 0, 1, 6, 0}, Case{3.0f, 2, 4, 1, 1}}) {
        EXPECT_NEAR(sineBump(c.t, c.start, c.end, c.gain), c.expected, 1e-6f)
            << "t " << c.t << " gain " << c.gain;
    }
    // With gain 6 the weight reaches 1 about a twentieth into the interval (sin(pi t) = 1/6).
    EXPECT_LT(sineBump(0.04f, 0, 1, 6), 1.0f);
    EXPECT_FLOAT_EQ(sineBump(0.06f, 0, 1, 6), 1.0f);
    EXPECT_FLOAT_EQ(sineBump(0.94f, 0, 1, 6), 1.0f);
    EXPECT_LT(sineBump(0.96f, 0, 1, 6), 1.0f);
    // The scenes' short pi, 3.141592, inside the sine.
    EXPECT_NEAR(sineBump(0.25f, 0, 1, 1), std::sin(3.141592f * 0.25f), 1e-7f);
}

}  // namespace
}  // namespace vesk
