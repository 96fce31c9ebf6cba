// LatheWireScene: fifty jittered wire copies of the static lathe mesh.
#pragma once

#include "scenes/lathe_surface.h"
#include "scenes/scene_entry.h"

#include <cstdint>
#include <vector>

namespace vesk::LatheWireScene {

void draw(float progress);

extern const SceneEntry entry;

// Fills the static lathe mesh (a bottle: body, shoulder, neck); run once by LatheScene::prepare.
void buildLatheMesh();
const LatheGrid& latheMesh();

// The bottle's profile before it is revolved.
LatheProfile bottleProfile();

// A point of the mesh by row and profile point.
struct MeshPoint {
    int32_t row;
    int32_t point;
};
// The wire's vertices in strip order, with row stride runSeed1 mod 5 + 1 and point stride
// runSeed3 mod 5 + 1, over rows and points 0..23 only: four corners a quad.
std::vector<MeshPoint> wireVertices(int32_t runSeed1, int32_t runSeed3);

// Emits the wire's vertices for the run seeds of appState; the caller opens and closes the
// GL_LINE_STRIP.
void emitLatheWire();

// The spin of every copy at progress p, in degrees about (0.4, 1, 0.5).
float spinDegrees(float progress, int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3);

}  // namespace vesk::LatheWireScene
