// The knot particles' CPU work each frame: 4,000 updates. Goal: under 0.5 ms, both in the steady
// show (a handful of rebirths a frame) and on the first frame, when every particle is reborn.
#include "scenes/knot_particle_pool.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vesk {
namespace {

constexpr float kFrameDl = 10.0f / 60.0f;  // dl at 60 frames a second

void BM_KnotUpdateSteady(benchmark::State& state) {
    auto pool = std::make_unique<KnotParticlePool>();
    // Ten simulated seconds spread the lives, so only the few that run out are reborn each frame.
    for (int frame = 0; frame < 600; ++frame) updateParticles(*pool, kFrameDl);
    for (auto _ : state) {
        updateParticles(*pool, kFrameDl);
        benchmark::DoNotOptimize(pool->data());
    }
}
BENCHMARK(BM_KnotUpdateSteady)->Unit(benchmark::kMicrosecond);

// Every particle at life 0, as after prepare: 4,000 rebirths, 20,000 crand draws (the reset of the
// pool is inside the timing and costs a few microseconds).
void BM_KnotUpdateAllReborn(benchmark::State& state) {
    auto pool = std::make_unique<KnotParticlePool>();
    for (auto _ : state) {
        pool->fill(KnotParticle{});
        updateParticles(*pool, kFrameDl);
        benchmark::DoNotOptimize(pool->data());
    }
}
BENCHMARK(BM_KnotUpdateAllReborn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
