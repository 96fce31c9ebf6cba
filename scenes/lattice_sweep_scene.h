// LatticeSweepScene: 27,000 lattice points lit by two sweeping shells.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk::LatticeSweepScene {

void prepare();
void draw(float progress);

extern const SceneEntry entry;

constexpr int32_t kLatticeSide = 30;
constexpr int32_t kLatticeRecords = kLatticeSide * kLatticeSide * kLatticeSide;

// One lattice point. Brightness persists from frame to frame; it is below 0 only between a
// blanking and the next frame's reset.
struct LatticeRecord {
    float brightness;
    Vec3 position;
};

// Record 900 a + 30 b + c at (-30 + 2a, -30 + 2b, -30 + 2c), every brightness 0.
void fillLattice(LatticeRecord* records);
// The lattice prepare built (kLatticeRecords records), for tests.
const LatticeRecord* lattice();

// The two shells' centres for a progress value; both have radius 15.
struct Shells {
    Vec3 first;
    Vec3 second;
};
Shells shellsAt(float progress);

// The eye on its sphere around the origin, from the director's three order seeds.
Vec3 eyeFromSeeds(int32_t seed1, int32_t seed2, int32_t seed3);

// Advances every record by dtSeconds, in index order, against the two shells, and writes the
// index of every record bright enough to draw into `lit`, in index order. Returns how many.
int32_t sweepLattice(LatticeRecord* records, int32_t count, const Shells& shells, float dtSeconds, int32_t* lit);

}  // namespace vesk::LatticeSweepScene
