// FluidScene: the solver against a plain cell-by-cell reading of its steps (to the bit, on small
// grids and the real one), a still frame, back-traces at the clamps, where the sources and jets
// land; then the picture and the GL state on Mesa, and runs in the scene lab.
#include "scenes/flat/fluid_scene.h"

#include "platform/gl.h"
#include "state/app_state.h"
#include "tests/support/headless_gl.h"
#include "tests/support/scene_frame.h"
#include "tests/support/scene_lab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vesk {
namespace {

// [SECTION] A second, plain reading of the solver: one cell at a time, columns outside and rows
// inside where the order matters, nothing reordered.
namespace plain {

struct Grid {
    int n;
    std::vector<float>& x;
    float& operator()(int i, int j) { return x[i + (n + 2) * j]; }
};

void setBnd(int n, int b, std::vector<float>& field) {
    Grid x{n, field};
    for (int i = 1; i <= n; i++) {
        x(0, i) = b == 1 ? -x(1, i) : x(1, i);
        x(n + 1, i) = b == 1 ? -x(n, i) : x(n, i);
        x(i, 0) = b == 2 ? -x(i, 1) : x(i, 1);
        x(i, n + 1) = b == 2 ? -x(i, n) : x(i, n);
    }
    x(0, 0) = 0.5f * (x(1, 0) + x(0, 1));
    x(0, n + 1) = 0.5f * (x(1, n + 1) + x(0, n));
    x(n + 1, 0) = 0.5f * (x(n, 0) + x(n + 1, 1));
    x(n + 1, n + 1) = 0.5f * (x(n, n + 1) + x(n + 1, n));
}

void linSolve(int n, int b, std::vector<float>& xf, std::vector<float>& x0f, float a, float c) {
    Grid x{n, xf}, x0{n, x0f};
    for (int k = 0; k < 20; k++) {
        for (int i = 1; i <= n; i++)
            for (int j = 1; j <= n; j++)
                x(i, j) = (x0(i, j) + a * (x(i - 1, j) + x(i + 1, j) + x(i, j - 1) + x(i, j + 1))) / c;
        setBnd(n, b, xf);
    }
}

void diffuse(int n, int b, std::vector<float>& xf, std::vector<float>& x0f, float rate, float dt) {
    Grid x{n, xf}, x0{n, x0f};
    float k = n * n * rate * dt;
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++)
            x(i, j) = x0(i, j) + k * (x0(i - 1, j) + x0(i + 1, j) + x0(i, j - 1) + x0(i, j + 1) - 4 * x0(i, j));
    setBnd(n, b, xf);
}

void advect(int n, int b, std::vector<float>& df, std::vector<float>& d0f, std::vector<float>& uf,
            std::vector<float>& vf, float dt) {
    Grid d{n, df}, d0{n, d0f}, u{n, uf}, v{n, vf};
    float dt0 = n * dt;
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= n; j++) {
            float x = i - dt0 * u(i, j);
            float y = j - dt0 * v(i, j);
            if (x < 0.5f) x = 0.5f;
            if (x > n + 0.5f) x = n + 0.5f;
            if (y < 0.5f) y = 0.5f;
            if (y > n + 0.5f) y = n + 0.5f;
            int i0 = (int)x, i1 = i0 + 1, j0 = (int)y, j1 = j0 + 1;
            float s1 = x - i0, s0 = 1 - s1, t1 = y - j0, t0 = 1 - t1;
            d(i, j) = s0 * (t0 * d0(i0, j0) + t1 * d0(i0, j1)) + s1 * (t0 * d0(i1, j0) + t1 * d0(i1, j1));
        }
    }
    setBnd(n, b, df);
}

void project(int n, std::vector<float>& uf, std::vector<float>& vf, std::vector<float>& pf, std::vector<float>& divf) {
    Grid u{n, uf}, v{n, vf}, p{n, pf}, div{n, divf};
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= n; j++) {
            div(i, j) = -0.5f * (u(i + 1, j) - u(i - 1, j) + v(i, j + 1) - v(i, j - 1)) / n;
            p(i, j) = 0;
        }
    }
    setBnd(n, 0, divf);
    setBnd(n, 0, pf);
    linSolve(n, 0, pf, divf, 1, 4);
    for (int i = 1; i <= n; i++) {
        for (int j = 1; j <= n; j++) {
            u(i, j) -= 0.5f * n * (p(i + 1, j) - p(i - 1, j));
            v(i, j) -= 0.5f * n * (p(i, j + 1) - p(i, j - 1));
        }
    }
    setBnd(n, 1, uf);
    setBnd(n, 2, vf);
}

void addSource(std::vector<float>& x, std::vector<float>& s, float dt) {
    for (size_t k = 0; k < x.size(); k++) x[k] += dt * s[k];
}

// The frame: sources, velocity step, density step.
void frame(FluidState& f, float dt, int s1, int s2, int s3) {
    const int n = f.gridSize;
    for (auto* a : {&f.densityPrev, &f.uPrev, &f.vPrev})
        for (float& e : *a) e = 0;
    auto place = [&](int X, int Y, std::vector<float>& field, float value) {
        int i = (int)(n * (float)X / 512 + 1), j = (int)(n * (512 - (float)Y) / 512 + 1);
        if (i >= 1 && i <= n && j >= 1 && j <= n) field[i + (n + 2) * j] = value;
    };
    place(s2 % 200 + 156, s2 % 300 + 156, f.densityPrev, 75 * dt);
    int X = s1 % 400 + 56, Y = s3 % 400 + 56;
    place(X, Y, f.uPrev, (X - 256) * 0.051f * dt);
    place(X, Y, f.vPrev, (Y - 360) * 0.051f * dt);
    X = s3 % 400 + 56, Y = s2 % 400 + 56;
    place(X, Y, f.uPrev, (X - 450) * 0.0605f * dt);
    place(X, Y, f.vPrev, (Y - 35) * 0.0605f * dt);

    addSource(f.u, f.uPrev, dt);
    addSource(f.v, f.vPrev, dt);
    diffuse(n, 1, f.uPrev, f.u, f.viscosity, dt);
    diffuse(n, 2, f.vPrev, f.v, f.viscosity, dt);
    project(n, f.uPrev, f.vPrev, f.u, f.v);
    advect(n, 1, f.u, f.uPrev, f.uPrev, f.vPrev, dt);
    advect(n, 2, f.v, f.vPrev, f.uPrev, f.vPrev, dt);
    project(n, f.u, f.v, f.uPrev, f.vPrev);

    addSource(f.density, f.densityPrev, dt);
    diffuse(n, 0, f.densityPrev, f.density, f.diffusion, dt);
    advect(n, 0, f.density, f.densityPrev, f.u, f.v, dt);
}

}  // namespace plain

// [SECTION] Helpers

// A field of values in lo..hi from a small fixed generator, boundary ring included (so the
// boundary rules are seen to overwrite it).
std::vector<float> scrambled(int n, uint32_t seed, float lo, float hi) {
    std::vector<float> field(static_cast<size_t>(n + 2) * (n + 2));
    uint32_t s = seed;
    for (float& e : field) {
        s = s * 1664525u + 1013904223u;
        e = lo + (hi - lo) * static_cast<float>(s >> 8) / 16777216.0f;
    }
    return field;
}

FluidState scrambledState(int n, uint32_t seed) {
    FluidState s;
    resetFluidState(s, n);
    s.u = scrambled(n, seed, -0.4f, 0.4f);
    s.v = scrambled(n, seed + 1, -0.4f, 0.4f);
    s.uPrev = scrambled(n, seed + 2, -2.0f, 2.0f);
    s.vPrev = scrambled(n, seed + 3, -2.0f, 2.0f);
    s.density = scrambled(n, seed + 4, 0.0f, 3.0f);
    s.densityPrev = scrambled(n, seed + 5, 0.0f, 1.0f);
    return s;
}

// Same bits, cell by cell (so -0 and +0 differ, and equal NaNs match); the first difference named.
void expectSameBits(const std::vector<float>& actual, const std::vector<float>& expected, int n, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t k = 0; k < actual.size(); ++k) {
        uint32_t a, e;
        std::memcpy(&a, &actual[k], 4);
        std::memcpy(&e, &expected[k], 4);
        if (a != e) {
            ADD_FAILURE() << what << ": cell (" << k % (n + 2) << ", " << k / (n + 2) << ") is " << actual[k]
                          << ", the plain reading gives " << expected[k];
            return;
        }
    }
}

void expectSameState(const FluidState& actual, const FluidState& expected, const std::string& what) {
    const int n = actual.gridSize;
    expectSameBits(actual.u, expected.u, n, (what + ": u").c_str());
    expectSameBits(actual.v, expected.v, n, (what + ": v").c_str());
    expectSameBits(actual.uPrev, expected.uPrev, n, (what + ": uPrev").c_str());
    expectSameBits(actual.vPrev, expected.vPrev, n, (what + ": vPrev").c_str());
    expectSameBits(actual.density, expected.density, n, (what + ": density").c_str());
    expectSameBits(actual.densityPrev, expected.densityPrev, n, (what + ": densityPrev").c_str());
}

// [SECTION] The solver against the plain reading

// Grid sizes around the solver's eight-column groups (fewer columns than a group, one group, a
// group and leftover columns, two groups) and the real 100.
constexpr int kGridSizes[] = {1, 7, 8, 9, 13, 16, 100};

TEST(FluidSolverTest, EachStepMatchesThePlainReadingToTheBit) {
    struct Step {
        const char* name;
        std::function<void(FluidState&)> solver;
        std::function<void(FluidState&)> reading;
    };
    const float dt = 0.37f;
    const Step steps[] = {
        {"setBoundary scalar", [](FluidState& s) { setBoundary(s.gridSize, 0, s.density.data()); },
         [](FluidState& s) { plain::setBnd(s.gridSize, 0, s.density); }},
        {"setBoundary u", [](FluidState& s) { setBoundary(s.gridSize, 1, s.u.data()); },
         [](FluidState& s) { plain::setBnd(s.gridSize, 1, s.u); }},
        {"setBoundary v", [](FluidState& s) { setBoundary(s.gridSize, 2, s.v.data()); },
         [](FluidState& s) { plain::setBnd(s.gridSize, 2, s.v); }},
        {"linearSolve 1, 4", [](FluidState& s) { linearSolve(s.gridSize, 0, s.density.data(), s.u.data(), 1, 4); },
         [](FluidState& s) { plain::linSolve(s.gridSize, 0, s.density, s.u, 1, 4); }},
        {"linearSolve 0.3, 2.2", [](FluidState& s) { linearSolve(s.gridSize, 1, s.u.data(), s.v.data(), 0.3f, 2.2f); },
         [](FluidState& s) { plain::linSolve(s.gridSize, 1, s.u, s.v, 0.3f, 2.2f); }},
        {"diffuse rate 0", [=](FluidState& s) { diffuse(s.gridSize, 0, s.densityPrev.data(), s.density.data(), 0, dt); },
         [=](FluidState& s) { plain::diffuse(s.gridSize, 0, s.densityPrev, s.density, 0, dt); }},
        {"diffuse rate 0.0001",
         [=](FluidState& s) { diffuse(s.gridSize, 2, s.vPrev.data(), s.v.data(), 0.0001f, dt); },
         [=](FluidState& s) { plain::diffuse(s.gridSize, 2, s.vPrev, s.v, 0.0001f, dt); }},
        {"advect",
         [=](FluidState& s) {
             advect(s.gridSize, 0, s.density.data(), s.densityPrev.data(), s.u.data(), s.v.data(), dt);
         },
         [=](FluidState& s) { plain::advect(s.gridSize, 0, s.density, s.densityPrev, s.u, s.v, dt); }},
        {"project", [](FluidState& s) { project(s.gridSize, s.u.data(), s.v.data(), s.uPrev.data(), s.vPrev.data()); },
         [](FluidState& s) { plain::project(s.gridSize, s.u, s.v, s.uPrev, s.vPrev); }},
        {"addSource", [=](FluidState& s) { addSource(s.gridSize, s.v.data(), s.vPrev.data(), dt); },
         [=](FluidState& s) { plain::addSource(s.v, s.vPrev, dt); }},
    };
    for (int n : kGridSizes) {
        for (const Step& step : steps) {
            FluidState actual = scrambledState(n, 17u * n);
            FluidState expected = scrambledState(n, 17u * n);
            step.solver(actual);
            step.reading(expected);
            expectSameState(actual, expected, std::string(step.name) + ", N = " + std::to_string(n));
        }
    }
}

// Whole frames with sources and jets, on a scrambled start and from rest, carried over several
// frames with changing seeds and frame times.
TEST(FluidSolverTest, FramesMatchThePlainReadingToTheBit) {
    struct Frame {
        float dt;
        int32_t seed1, seed2, seed3;
    };
    const Frame frames[] = {{0.33f, 1234, 5678, 9012}, {0.17f, 1234, 5678, 9012}, {0.5f, 31000, 77, 4242},
                            {0.0f, 31000, 77, 4242},    {0.21f, 0, 0, 0},          {1.3f, 32767, 32767, 1}};
    for (int n : {5, 13, 100}) {
        for (bool fromRest : {false, true}) {
            FluidState actual = scrambledState(n, 5u + n);
            if (fromRest) resetFluidState(actual, n);
            FluidState expected = actual;
            int index = 0;
            for (const Frame& f : frames) {
                stepFluid(actual, f.dt, f.seed1, f.seed2, f.seed3);
                plain::frame(expected, f.dt, f.seed1, f.seed2, f.seed3);
                expectSameState(actual, expected,
                                "N = " + std::to_string(n) + (fromRest ? " from rest" : "") + ", frame " +
                                    std::to_string(index++));
            }
        }
    }
}

// [SECTION] A still frame and the clamps

TEST(FluidSolverTest, ZeroFrameTimeLeavesTheDensityAsItWas) {
    FluidState s;
    resetFluidState(s, kFluidGridSize);
    for (int k = 0; k < 8; ++k) stepFluid(s, 0.25f, 1234, 5678, 9012);  // smoke and motion to keep
    const std::vector<float> before = s.density;
    float total = 0;
    for (float d : before) total += d;
    ASSERT_GT(total, 1.0f) << "no smoke to keep";
    stepFluid(s, 0.0f, 4321, 8765, 2109);  // new seeds: the sources move, but with dt 0 add nothing
    expectSameBits(s.density, before, s.gridSize, "density after a frame of dt 0");
}

// A back-trace far outside the grid stops at 0.5 or N + 0.5, so every cell reads the four cells in
// the matching corner: halfway between the boundary cell and its interior neighbour both ways.
TEST(FluidSolverTest, FarBackTracesReadTheCornerAtTheClamp) {
    constexpr int n = 6;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float u, v;
        int column, row;  // lower-left cell of the four read
    };
    // Positive velocity traces back toward column (row) 0.5, negative toward N + 0.5; a velocity
    // that is not a number traces to the lower limit.
    const Case cases[] = {{1e6f, 1e6f, 0, 0}, {-1e6f, -1e6f, n, n}, {1e6f, -1e6f, 0, n},
                          {-1e6f, 1e6f, n, 0}, {kNaN, kNaN, 0, 0},  {kNaN, -1e6f, 0, n}};
    const std::vector<float> d0 = scrambled(n, 99, 0.0f, 8.0f);
    for (const Case& c : cases) {
        std::vector<float> u(d0.size(), c.u), v(d0.size(), c.v), d(d0.size(), -1.0f);
        advect(n, 0, d.data(), d0.data(), u.data(), v.data(), 1000.0f);
        auto at = [&](int i, int j) { return d0[i + (n + 2) * j]; };
        const float expected = 0.5f * (0.5f * at(c.column, c.row) + 0.5f * at(c.column, c.row + 1)) +
                               0.5f * (0.5f * at(c.column + 1, c.row) + 0.5f * at(c.column + 1, c.row + 1));
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i)
                ASSERT_EQ(d[i + (n + 2) * j], expected) << "velocity (" << c.u << ", " << c.v << ") cell " << i << ", " << j;
    }
}

// [SECTION] Where the sources and jets land

TEST(FluidSolverTest, PointsOfThePointSpaceFallInTheirCells) {
    FluidState s;
    resetFluidState(s, kFluidGridSize);
    struct Case {
        int32_t x, y;
        bool inside;
        int32_t column, row;
    };
    const Case cases[] = {
        {0, 512, true, 1, 1},       // bottom-left corner of the space
        {511, 1, true, 100, 100},   // 99.8 + 1 and 99.8 + 1, truncated
        {234, 434, true, 46, 16},   // 45.7 + 1, 15.2 + 1
        {5, 507, true, 1, 1},       // 0.98 + 1
        {6, 506, true, 2, 2},       // 1.17 + 1
        {0, 0, false, 0, 0},        // row 101: above the grid
        {512, 256, false, 0, 0},    // column 101
        {-1, 256, false, 0, 0},     // 0.8 truncates to column 0, not 1
        {-600, 256, false, 0, 0},
        {256, 513, false, 0, 0},    // row 0
    };
    for (const Case& c : cases) {
        int32_t i = -7, j = -7;
        const bool inside = pointCell(s, c.x, c.y, &i, &j);
        EXPECT_EQ(inside, c.inside) << "point " << c.x << ", " << c.y;
        if (c.inside && inside) {
            EXPECT_EQ(i, c.column) << "point " << c.x << ", " << c.y;
            EXPECT_EQ(j, c.row) << "point " << c.x << ", " << c.y;
        }
    }
}

struct Placed {
    int32_t column, row;
    float value;
};

// The non-zero cells of a field.
std::vector<Placed> nonZero(const FluidState& s, const std::vector<float>& field) {
    std::vector<Placed> cells;
    for (int32_t j = 0; j < s.gridSize + 2; ++j)
        for (int32_t i = 0; i < s.gridSize + 2; ++i)
            if (field[s.cell(i, j)] != 0.0f) cells.push_back({i, j, field[s.cell(i, j)]});
    return cells;
}

TEST(FluidSolverTest, TheSeedsPlaceTheSourceAndJets) {
    FluidState s;
    resetFluidState(s, kFluidGridSize);
    s.uPrev.assign(s.uPrev.size(), 3.0f);  // last frame's scratch: cleared first
    s.densityPrev.assign(s.densityPrev.size(), 3.0f);
    const float dt = 0.5f;
    // Seeds 1234, 5678, 9012: source at (5678 mod 200 + 156, 5678 mod 300 + 156) = (234, 434), cell
    // (46, 16); first jet at (1234 mod 400 + 56, 9012 mod 400 + 56) = (90, 268), cell (18, 48); second
    // jet at (9012 mod 400 + 56, 5678 mod 400 + 56) = (268, 134), cell (53, 74).
    setFrameSources(s, dt, 1234, 5678, 9012);
    auto expectCells = [](const std::vector<Placed>& seen, const std::vector<Placed>& expected, const char* what) {
        ASSERT_EQ(seen.size(), expected.size()) << what;
        for (size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].column, expected[k].column) << what;
            EXPECT_EQ(seen[k].row, expected[k].row) << what;
            EXPECT_FLOAT_EQ(seen[k].value, expected[k].value) << what;
        }
    };
    expectCells(nonZero(s, s.densityPrev), {{46, 16, 37.5f}}, "density");
    expectCells(nonZero(s, s.uPrev), {{18, 48, -166 * 0.051f * dt}, {53, 74, -182 * 0.0605f * dt}}, "uPrev");
    expectCells(nonZero(s, s.vPrev), {{18, 48, -92 * 0.051f * dt}, {53, 74, 99 * 0.0605f * dt}}, "vPrev");

    // Seeds 7, 7, 7: both jets at (63, 63), cell (13, 88): the second one's force is the one left.
    setFrameSources(s, dt, 7, 7, 7);
    expectCells(nonZero(s, s.uPrev), {{13, 88, -387 * 0.0605f * dt}}, "uPrev, jets in one cell");
    expectCells(nonZero(s, s.vPrev), {{13, 88, 28 * 0.0605f * dt}}, "vPrev, jets in one cell");
}

// [SECTION] The picture and the GL state, on Mesa

constexpr int kWindow = 400;

class FluidSceneGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::openHeadlessGL(kWindow, kWindow)) << "no headless GL context on Mesa";
        glViewport(0, 0, kWindow, kWindow);
        test::setUpFrameMatrices();
        glDisable(GL_DEPTH_TEST);
        FluidScene::prepare();
        appState.frameClock.delta = 0.0f;  // a still frame: the picture is the density as set
    }
};

// Over black, blending (source colour, one minus source colour) shows a grey g as g * g; a density
// of 1 or more as white; alpha comes out 1.
TEST_F(FluidSceneGLTest, DensityDrawsAsItsGreyBlendedOverTheTarget) {
    for (const float density : {0.0f, 0.5f, 0.75f, 1.0f, 7.0f}) {
        FluidState& s = FluidScene::state();
        s.density.assign(s.density.size(), density);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        FluidScene::draw();
        const float grey = std::min(density, 1.0f);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{200, 200}, std::pair{399, 17}, std::pair{5, 399}}) {
            const test::Rgba p = test::readPixel(x, y);
            EXPECT_NEAR(p.r, 255 * grey * grey, 1.0) << "density " << density << " at " << x << ", " << y;
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.r, p.b);
            EXPECT_EQ(p.a, 255);
        }
    }
}

// Corner colours of quad (i, j) sit at ((i - 0.5) / N, (j - 0.5) / N) of the unit square: one dense
// cell shows brightest there and fades over one cell's width.
TEST_F(FluidSceneGLTest, ACellsDensitySitsAtItsQuadsLowerLeftCorner) {
    FluidState& s = FluidScene::state();
    s.density.assign(s.density.size(), 0.0f);
    s.density[s.cell(30, 70)] = 1.0f;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    FluidScene::draw();
    // (30 - 0.5) / 100 * 400 = 118 and (70 - 0.5) / 100 * 400 = 278. The pixel centred half a pixel
    // from that corner (an eighth of a cell) is above 0.7 grey, drawn squared over black.
    const test::Rgba peak = test::readPixel(117, 277);
    EXPECT_GT(peak.r, 0.7 * 0.7 * 255) << "the dense cell is not drawn at its corner";
    EXPECT_EQ(test::readPixel(117 + 5, 277).r, 0) << "the cell spreads past its neighbour's corner";
    EXPECT_EQ(test::readPixel(117, 277 - 5).r, 0);
    EXPECT_EQ(test::readPixel(200, 200).r, 0);
}

TEST_F(FluidSceneGLTest, LeavesTexturingAndBlendingOnAndTheLookAtModelview) {
    GLfloat projectionBefore[16], projectionAfter[16], modelview[16], expected[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    FluidScene::draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the depth test is not the scene's to set";
    EXPECT_EQ(test::integerState(GL_BLEND_SRC), GL_SRC_COLOR);
    EXPECT_EQ(test::integerState(GL_BLEND_DST), GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(test::integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(test::integerState(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(test::integerState(GL_PROJECTION_STACK_DEPTH), 1);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, -100, 0, 250, 250, 0, 0, 1, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(projectionAfter[k], projectionBefore[k]) << "projection entry " << k;
        EXPECT_EQ(modelview[k], expected[k]) << "modelview entry " << k;
    }
}

// The simulation only moves while the scene draws: a frame steps it exactly as stepFluid with the
// frame's 10 x delta and the order seeds does.
TEST_F(FluidSceneGLTest, EachDrawStepsTheRunsSimulationOnce) {
    appState.orderSeed1 = 1234;
    appState.orderSeed2 = 5678;
    appState.orderSeed3 = 9012;
    appState.frameClock.delta = 1.0f / 30.0f;
    FluidState expected;
    resetFluidState(expected, kFluidGridSize);
    for (int frame = 0; frame < 3; ++frame) {
        FluidScene::draw();
        stepFluid(expected, 10.0f * (1.0f / 30.0f), 1234, 5678, 9012);
    }
    expectSameState(FluidScene::state(), expected, "after three drawn frames");
}

// A 25-second frame (dt 250) sends every back-trace to the clamps; the state stays finite and the
// density within what the sources put in.
TEST_F(FluidSceneGLTest, AHugeFrameTimeStaysFinite) {
    appState.orderSeed1 = 1234;
    appState.orderSeed2 = 5678;
    appState.orderSeed3 = 9012;
    appState.frameClock.delta = 25.0f;
    for (int frame = 0; frame < 3; ++frame) FluidScene::draw();
    const FluidState& s = FluidScene::state();
    for (const std::vector<float>* field : {&s.u, &s.v, &s.density})
        for (float value : *field) ASSERT_TRUE(std::isfinite(value));
    for (float d : s.density) {
        ASSERT_GE(d, 0.0f);
        ASSERT_LE(d, 3 * 75.0f * 250.0f * 250.0f);  // three frames of dt x (75 dt) at most
    }
}

// [SECTION] The scene lab

// The lab's pixel (top row first) showing cell (i, j)'s corner on the 1024 x 1024 target.
const uint8_t* cornerPixel(const test::LabPicture& picture, int i, int j) {
    const int x = static_cast<int>((i - 0.5f) / 100 * 1024);
    const int y = static_cast<int>((j - 0.5f) / 100 * 1024);
    return picture.at(x, 1023 - y);
}

// 20 frames at 30 per second with seeds 1234, 5678, 9012: the smoke gathers around the source
// cell (46, 16); empty cells keep the white clear; the smoke moves from frame to frame.
TEST(FluidSceneLabTest, SmokeGathersAroundTheSource) {
    const test::LabRun run = test::runSceneLab(
        "fluid", {"--frames", "20", "--fps", "30", "--order-seeds", "1234,5678,9012"});
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    ASSERT_EQ(run.frames.size(), 20u);
    const test::LabPicture& last = run.frames.back();
    int darkest = 255;
    for (int i = 42; i <= 50; ++i)
        for (int j = 12; j <= 20; ++j) darkest = std::min<int>(darkest, cornerPixel(last, i, j)[0]);
    EXPECT_LT(darkest, 235) << "no smoke within four cells of the source";
    EXPECT_EQ(cornerPixel(last, 5, 95)[0], 255) << "smoke far from the source and both jets";
    EXPECT_NE(run.frames[10].rgba, run.frames[19].rgba) << "the smoke does not move";
}

}  // namespace
}  // namespace vesk
