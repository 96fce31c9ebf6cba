// SpriteStreamScene: a rising column of textured sprites seen from above.
#pragma once

#include "scenes/scene_entry.h"
#include "scenes/sprite_stream_points.h"

namespace vesk::SpriteStreamScene {

// Builds the stream: 350 crand draws interleaved with 1,050 scene generator draws.
void prepare();
void draw(float progress);

// The stream built by prepare (tests read it).
const SpriteStream& stream();

extern const SceneEntry entry;

}  // namespace vesk::SpriteStreamScene
