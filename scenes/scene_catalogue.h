// The scene catalogue: every scene of the show by its lab name, in one table.
#pragma once

#include "scenes/scene_entry.h"

#include "scenes/path_sprites_scene.h"
#include "scenes/lathe_scene.h"
#include "scenes/hermite_lathe_scene.h"
#include "scenes/lathe_wire_scene.h"
#include "scenes/solids_scene.h"
#include "scenes/shaky_grid_scene.h"
#include "scenes/lattice_sweep_scene.h"
#include "scenes/sprite_stream_scene.h"
#include "scenes/ring_tunnel_scene.h"
#include "scenes/knot_particles_scene.h"
#include "scenes/circles_scene.h"
#include "scenes/hex_field_scene.h"
#include "scenes/field_lines_scene.h"
#include "scenes/flat/fluid_scene.h"
#include "scenes/flat/tile_grid_scene.h"
#include "scenes/flat/backdrop_scene.h"
#include "scenes/flat/zoom_scene.h"
#include "scenes/flat/flicker_scene.h"
#include "scenes/flat/cards_scene.h"
#include "scenes/flat/discs_scene.h"
#include "scenes/flat/voronoi_cubes_scene.h"

#include <cstddef>

namespace vesk {

constexpr size_t kSceneCount = 21;

// Every scene, in the lab's order (the 3D scenes, then the screen-space ones).
extern const SceneEntry* const kSceneCatalogue[kSceneCount];

// The scene with lab name `name`, or null.
const SceneEntry* findScene(const char* name);

}  // namespace vesk
