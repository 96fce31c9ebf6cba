// FieldLinesScene: an 81 x 81 carpet of short line pairs, each pair leaning along a planar field
// made by five moving point sources, coloured by a soft gradient across the carpet, seen by a
// camera orbiting with a seed-driven roll.
#pragma once

#include "scenes/scene_entry.h"
#include "state/vec3.h"

#include <array>

namespace vesk::FieldLinesScene {

constexpr int kSourceCount = 5;
constexpr int kCarpetReach = 40;                    // grid indices run -40..40 both ways
constexpr int kCarpetSide = 2 * kCarpetReach + 1;   // 81
constexpr int kSiteCount = kCarpetSide * kCarpetSide;  // 6561

using Sources = std::array<Vec3, kSourceCount>;
// One unit lean a site, row u (outer) by column v (inner): index (u + 40) 81 + (v + 40).
using Carpet = std::array<Vec3, kSiteCount>;

constexpr int siteIndex(int u, int v) { return (u + kCarpetReach) * kCarpetSide + (v + kCarpetReach); }

// Rewrites x and y of every source for progress p; z is left as it is.
// x_k = 20 sin(0.04 k (k + 10) + (k + 5) p), y_k = 20 sin(0.04 (k + 0.1)(k + 14) + (k + 12) p).
void moveSources(float progress, Sources& sources);

// The lean of site (v, u) in the plane of the grid indices: (0, -1, 0) plus the unit vector from
// each source to the site, normalised. A source sitting exactly on the site adds nothing.
Vec3 fieldAt(int v, int u, const Sources& sources);

// fieldAt for every site of the carpet.
void computeCarpet(const Sources& sources, Carpet& carpet);

// The gradient's red (from the column v) and green (from the row u); blue is always 1.
float siteRed(int v);
float siteGreen(int u);

// The sources as the latest draw left them; all (0, 0, 0) after prepare.
const Sources& sources();

void prepare();
void draw(float progress);

extern const SceneEntry entry;

}  // namespace vesk::FieldLinesScene
