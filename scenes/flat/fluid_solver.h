// The smoke of FluidScene: a stable-fluids solver on an N x N grid with a one-cell boundary ring
// (semi-Lagrangian advection, a Gauss-Seidel pressure projection, and diffusion as one explicit
// step), plus where the frame's density source and two jets land. GL-free; every value is a float.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk {

// Which boundary rule setBoundary applies: a scalar is mirrored at every wall, a velocity
// component is mirrored and negated at the walls it points into.
constexpr int32_t kBoundaryScalar = 0;
constexpr int32_t kBoundaryHorizontal = 1;  // u: negated at the left and right walls
constexpr int32_t kBoundaryVertical = 2;    // v: negated at the bottom and top walls

constexpr int32_t kFluidGridSize = 100;
constexpr int32_t kFluidPointSpace = 512;  // sources and jets are placed in a 512 x 512 space
constexpr int32_t kFluidSweeps = 20;       // Gauss-Seidel sweeps of one linearSolve

struct FluidState {
    int32_t gridSize = 0;  // N interior cells per side; the arrays hold (N + 2)^2 cells
    std::vector<float> u, v;          // velocity, horizontal and vertical
    std::vector<float> uPrev, vPrev;  // the frame's forces, then scratch
    std::vector<float> density;       // drawn as the grey level
    std::vector<float> densityPrev;   // the frame's density source, then scratch
    float diffusion = 0;
    float viscosity = 0;
    int32_t pointSpaceWidth = 0, pointSpaceHeight = 0;

    // Cell (i, j): column i, row j, both 0..N + 1; rows grow upward.
    int32_t cell(int32_t i, int32_t j) const { return i + (gridSize + 2) * j; }
};

// Sizes the state for an N x N grid, zeroes all six arrays, no diffusion or viscosity, the
// 512 x 512 point space.
void resetFluidState(FluidState& state, int32_t gridSize);

// The solver steps. Arrays hold (N + 2)^2 floats; dt is the step's time (10 x the frame's delta).
// b is one of the kBoundary rules.
void addSource(int32_t n, float* x, const float* s, float dt);
void setBoundary(int32_t n, int32_t b, float* x);
// 20 in-place Gauss-Seidel sweeps of x = (x0 + a * (left + right + below + above)) / c, columns
// in the outer loop and rows in the inner, each sweep ending with setBoundary.
void linearSolve(int32_t n, int32_t b, float* x, const float* x0, float a, float c);
// One explicit step x = x0 + k * laplacian(x0) with k = N^2 * rate * dt; rate 0 copies x0.
void diffuse(int32_t n, int32_t b, float* x, const float* x0, float rate, float dt);
// d = d0 read back along the velocity (u, v), bilinearly, the trace clamped to 0.5..N + 0.5.
void advect(int32_t n, int32_t b, float* d, const float* d0, const float* u, const float* v, float dt);
// Removes the divergence of (u, v); p and div are scratch.
void project(int32_t n, float* u, float* v, float* p, float* div);

void velocityStep(FluidState& state, float dt);
void densityStep(FluidState& state, float dt);

// The cell a point (x, y) of the point space falls in (y grows downward there, rows upward), or
// false when it lies outside the interior.
bool pointCell(const FluidState& state, int32_t x, int32_t y, int32_t* i, int32_t* j);

// The frame's sources from the three order seeds: clears densityPrev, uPrev and vPrev, places
// 75 dt of density and the two jets.
void setFrameSources(FluidState& state, float dt, int32_t seed1, int32_t seed2, int32_t seed3);

// One frame of the simulation: the sources, then velocityStep and densityStep.
void stepFluid(FluidState& state, float dt, int32_t seed1, int32_t seed2, int32_t seed3);

}  // namespace vesk
