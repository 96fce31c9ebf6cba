// The stable-fluids solver of FluidScene and the placement of its sources. Every step works in
// single precision in the order its comments give; FluidSolverTest replays them against a plain
// cell-by-cell reading on small grids and compares the bits.
#include "scenes/flat/fluid_solver.h"

#include "state/run_checks.h"

#include <algorithm>

namespace vesk {
namespace {

// x0 + a * sum, divided by c: the general relaxation of one cell.
struct ScaledRelax {
    float a, c;
    float operator()(float x0, float sum) const { return (x0 + a * sum) / c; }
};

// The projection's solve (a = 1, c = 4): multiplying by 1 changes nothing and dividing by 4 is
// multiplying by 0.25 exactly, so this gives the same bits as ScaledRelax{1, 4} without the
// division on the critical path.
struct QuarterRelax {
    float operator()(float x0, float sum) const { return (x0 + sum) * 0.25f; }
};

// Cell k from its left, right, lower and upper neighbours, summed in that order; w is the row
// stride N + 2.
template <class Relax>
inline void relaxCell(float* x, const float* x0, int32_t k, int32_t w, Relax relax) {
    const float sum = x[k - 1] + x[k + 1] + x[k - w] + x[k + w];
    x[k] = relax(x0[k], sum);
}

// One Gauss-Seidel sweep in the column-by-column order (columns 1..N outside, rows 1..N inside),
// with kLanes neighbouring columns in flight: at step t, column i + c relaxes row t - c. Every
// cell still reads its left and lower neighbours after this sweep relaxed them and its right and
// upper neighbours before, exactly as in the one-column-at-a-time order, so the values are the
// same to the bit; the lanes only give the processor independent chains of additions to overlap
// (the rows of one column form a single dependent chain).
template <class Relax>
void sweep(int32_t n, float* x, const float* x0, Relax relax) {
    constexpr int32_t kLanes = 8;
    const int32_t w = n + 2;
    int32_t i = 1;
    for (; i + kLanes - 1 <= n; i += kLanes) {
        for (int32_t t = 1; t < kLanes; ++t) {  // lanes entering: column i + c starts at row 1
            for (int32_t c = 0; c < t; ++c) relaxCell(x, x0, i + c + w * (t - c), w, relax);
        }
        for (int32_t t = kLanes; t <= n; ++t) {  // every lane inside the grid
            const int32_t k = i + w * t;
            for (int32_t c = 0; c < kLanes; ++c) relaxCell(x, x0, k + c * (1 - w), w, relax);
        }
        for (int32_t t = n + 1; t < n + kLanes; ++t) {  // lanes leaving: column i + c ends at row N
            for (int32_t c = t - n; c < kLanes; ++c) relaxCell(x, x0, i + c + w * (t - c), w, relax);
        }
    }
    for (; i <= n; ++i) {  // the columns left over when N is not a multiple of kLanes
        for (int32_t j = 1; j <= n; ++j) relaxCell(x, x0, i + w * j, w, relax);
    }
}

template <class Relax>
void solve(int32_t n, int32_t b, float* x, const float* x0, Relax relax) {
    for (int32_t s = 0; s < kFluidSweeps; ++s) {
        sweep(n, x, x0, relax);
        setBoundary(n, b, x);
    }
}

}  // namespace

void resetFluidState(FluidState& state, int32_t gridSize) {
    state.gridSize = gridSize;
    const size_t cells = static_cast<size_t>(gridSize + 2) * static_cast<size_t>(gridSize + 2);
    for (std::vector<float>* field :
         {&state.u, &state.v, &state.uPrev, &state.vPrev, &state.density, &state.densityPrev}) {
        field->assign(cells, 0.0f);
    }
    state.diffusion = 0.0f;
    state.viscosity = 0.0f;
    state.pointSpaceWidth = kFluidPointSpace;
    state.pointSpaceHeight = kFluidPointSpace;
}

void addSource(int32_t n, float* x, const float* s, float dt) {
    const int32_t cells = (n + 2) * (n + 2);
    for (int32_t k = 0; k < cells; ++k) x[k] += dt * s[k];
}

void setBoundary(int32_t n, int32_t b, float* x) {
    const int32_t w = n + 2;
    auto at = [&](int32_t i, int32_t j) -> float& { return x[i + w * j]; };
    for (int32_t i = 1; i <= n; ++i) {
        at(0, i) = b == kBoundaryHorizontal ? -at(1, i) : at(1, i);
        at(n + 1, i) = b == kBoundaryHorizontal ? -at(n, i) : at(n, i);
        at(i, 0) = b == kBoundaryVertical ? -at(i, 1) : at(i, 1);
        at(i, n + 1) = b == kBoundaryVertical ? -at(i, n) : at(i, n);
    }
    at(0, 0) = 0.5f * (at(1, 0) + at(0, 1));
    at(0, n + 1) = 0.5f * (at(1, n + 1) + at(0, n));
    at(n + 1, 0) = 0.5f * (at(n, 0) + at(n + 1, 1));
    at(n + 1, n + 1) = 0.5f * (at(n, n + 1) + at(n + 1, n));
}

void linearSolve(int32_t n, int32_t b, float* x, const float* x0, float a, float c) {
    if (a == 1.0f && c == 4.0f) {
        solve(n, b, x, x0, QuarterRelax{});
    } else {
        solve(n, b, x, x0, ScaledRelax{a, c});
    }
}

void diffuse(int32_t n, int32_t b, float* x, const float* x0, float rate, float dt) {
    const int32_t w = n + 2;
    const float k = static_cast<float>(n * n) * rate * dt;
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t c = i + w * j;
            x[c] = x0[c] + k * (x0[c - 1] + x0[c + 1] + x0[c - w] + x0[c + w] - 4.0f * x0[c]);
        }
    }
    setBoundary(n, b, x);
}

void advect(int32_t n, int32_t b, float* d, const float* d0, const float* u, const float* v, float dt) {
    const int32_t w = n + 2;
    const float dt0 = static_cast<float>(n) * dt;
    const float low = 0.5f;
    const float high = static_cast<float>(n) + 0.5f;
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t c = i + w * j;
            float x = static_cast<float>(i) - dt0 * u[c];
            float y = static_cast<float>(j) - dt0 * v[c];
            // Written so that a trace that is not a number (only a velocity that is not a number
            // gives one) takes the lower limit instead of truncating into an index outside the
            // grid; every other trace is clamped as plain x < 0.5 / x > N + 0.5 tests would.
            if (!(x >= low)) x = low;
            if (x > high) x = high;
            if (!(y >= low)) y = low;
            if (y > high) y = high;
            const int32_t i0 = static_cast<int32_t>(x);  // x >= 0.5: truncation is floor
            const int32_t j0 = static_cast<int32_t>(y);
            const int32_t i1 = i0 + 1;
            const int32_t j1 = j0 + 1;
            const float s1 = x - static_cast<float>(i0);
            const float s0 = 1.0f - s1;
            const float t1 = y - static_cast<float>(j0);
            const float t0 = 1.0f - t1;
            d[c] = s0 * (t0 * d0[i0 + w * j0] + t1 * d0[i0 + w * j1]) +
                   s1 * (t0 * d0[i1 + w * j0] + t1 * d0[i1 + w * j1]);
        }
    }
    setBoundary(n, b, d);
}

void project(int32_t n, float* u, float* v, float* p, float* div) {
    const int32_t w = n + 2;
    const float nf = static_cast<float>(n);
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t c = i + w * j;
            div[c] = -0.5f * (u[c + 1] - u[c - 1] + v[c + w] - v[c - w]) / nf;
            p[c] = 0.0f;
        }
    }
    setBoundary(n, kBoundaryScalar, div);
    setBoundary(n, kBoundaryScalar, p);
    linearSolve(n, kBoundaryScalar, p, div, 1.0f, 4.0f);
    const float halfN = 0.5f * nf;
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t c = i + w * j;
            u[c] -= halfN * (p[c + 1] - p[c - 1]);
            v[c] -= halfN * (p[c + w] - p[c - w]);
        }
    }
    setBoundary(n, kBoundaryHorizontal, u);
    setBoundary(n, kBoundaryVertical, v);
}

void velocityStep(FluidState& s, float dt) {
    const int32_t n = s.gridSize;
    addSource(n, s.u.data(), s.uPrev.data(), dt);
    addSource(n, s.v.data(), s.vPrev.data(), dt);
    diffuse(n, kBoundaryHorizontal, s.uPrev.data(), s.u.data(), s.viscosity, dt);
    diffuse(n, kBoundaryVertical, s.vPrev.data(), s.v.data(), s.viscosity, dt);
    project(n, s.uPrev.data(), s.vPrev.data(), s.u.data(), s.v.data());
    advect(n, kBoundaryHorizontal, s.u.data(), s.uPrev.data(), s.uPrev.data(), s.vPrev.data(), dt);
    advect(n, kBoundaryVertical, s.v.data(), s.vPrev.data(), s.uPrev.data(), s.vPrev.data(), dt);
    project(n, s.u.data(), s.v.data(), s.uPrev.data(), s.vPrev.data());
}

void densityStep(FluidState& s, float dt) {
    const int32_t n = s.gridSize;
    addSource(n, s.density.data(), s.densityPrev.data(), dt);
    diffuse(n, kBoundaryScalar, s.densityPrev.data(), s.density.data(), s.diffusion, dt);
    advect(n, kBoundaryScalar, s.density.data(), s.densityPrev.data(), s.u.data(), s.v.data(), dt);
}

bool pointCell(const FluidState& state, int32_t x, int32_t y, int32_t* i, int32_t* j) {
    const float n = static_cast<float>(state.gridSize);
    const float width = static_cast<float>(state.pointSpaceWidth);
    const float height = static_cast<float>(state.pointSpaceHeight);
    // Truncated toward zero after the + 1, so a point a little left of (or below) the space
    // lands in column (row) 0 and is refused, not in column 1.
    const int32_t column = static_cast<int32_t>(n * static_cast<float>(x) / width + 1.0f);
    const int32_t row = static_cast<int32_t>(n * (height - static_cast<float>(y)) / height + 1.0f);
    if (column < 1 || column > state.gridSize || row < 1 || row > state.gridSize) return false;
    *i = column;
    *j = row;
    return true;
}

void setFrameSources(FluidState& s, float dt, int32_t seed1, int32_t seed2, int32_t seed3) {
    std::fill(s.densityPrev.begin(), s.densityPrev.end(), 0.0f);
    std::fill(s.uPrev.begin(), s.uPrev.end(), 0.0f);
    std::fill(s.vPrev.begin(), s.vPrev.end(), 0.0f);
    int32_t i = 0, j = 0;
    if (pointCell(s, seed2 % 200 + 156, seed2 % 300 + 156, &i, &j)) s.densityPrev[s.cell(i, j)] = 75.0f * dt;

    struct Jet {
        int32_t x, y;          // where it blows, in the point space
        int32_t fromX, fromY;  // its force points from here toward (x, y)
        float strength;
    };
    const Jet jets[2] = {{seed1 % 400 + 56, seed3 % 400 + 56, 256, 360, 0.051f},
                         {seed3 % 400 + 56, seed2 % 400 + 56, 450, 35, 0.0605f}};
    for (const Jet& jet : jets) {
        if (!pointCell(s, jet.x, jet.y, &i, &j)) continue;
        s.uPrev[s.cell(i, j)] = static_cast<float>(jet.x - jet.fromX) * jet.strength * dt;
        s.vPrev[s.cell(i, j)] = static_cast<float>(jet.y - jet.fromY) * jet.strength * dt;
    }
}

void stepFluid(FluidState& state, float dt, int32_t seed1, int32_t seed2, int32_t seed3) {
    setFrameSources(state, dt, seed1, seed2, seed3);
    velocityStep(state, dt);
    densityStep(state, dt);
    // The density is the grey level every cell is drawn with.
    checkFinite("fluid density", state.density.data(), state.density.size());
}

}  // namespace vesk
