// The ring tunnel's loading step: 180 rings of 200 strokes from 108,000 scene generator draws.
#include "scenes/ring_tunnel_rings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace vesk {
namespace {

void BM_BuildTunnel(benchmark::State& state) {
    auto tunnel = std::make_unique<Tunnel>();
    for (auto _ : state) {
        buildTunnel(*tunnel);
        benchmark::DoNotOptimize(tunnel->data());
    }
}
BENCHMARK(BM_BuildTunnel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vesk
