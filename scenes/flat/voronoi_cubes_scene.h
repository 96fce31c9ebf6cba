// VoronoiCubesScene: a 3 x 3 block of cubes under a swinging camera, wearing a 256 x 256 cell
// picture of 40 moving points that is recomputed and uploaded again every frame.
#pragma once

#include "scenes/flat/voronoi_cells.h"
#include "scenes/scene_entry.h"

#include <cstdint>

namespace vesk {
struct Texture;
}

namespace vesk::VoronoiCubesScene {

// The picture buffer (zeroed), the texture (opaque black, uploaded once) and the points.
void prepare();
// Moves the points to progress p, renews the picture and the texture's level 0, then draws the
// nine cubes with depth test on, culling and blending off, texturing on, from the seeds' camera.
void draw(float progress);

// The picture from the current points.
void updateCellPicture();
// The cube (-1..1)^3, six one-quad batches with texture (0, 0)..(0, 1) on every face.
void drawTexturedCube();

// The scene's own data, for tests.
const uint8_t* cellPixels();
const CellPoints& cellPoints();
const Texture& cellTexture();

extern const SceneEntry entry;

}  // namespace vesk::VoronoiCubesScene
