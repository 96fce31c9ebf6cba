// BackdropScene: one picture chosen by the order seeds, drawn additively.
#pragma once

#include "scenes/scene_entry.h"

#include <cstdint>

namespace vesk::BackdropScene {

// Which texture of which set the backdrop shows.
struct Picture {
    int32_t set;
    int32_t index;
};

// By seed2 mod 3: set 0 picture seed3 mod 4, set 1 picture seed2 mod 6 + 2, or set 4 picture
// seed1 mod 3. The seeds are non-negative.
Picture choosePicture(int32_t orderSeed1, int32_t orderSeed2, int32_t orderSeed3);

void draw();

extern const SceneEntry entry;

}  // namespace vesk::BackdropScene
