// The four embedded texture programs (their bytes live under data/texture_programs/ and are
// compiled in) and the loading steps that need no GL: allocating the texture sets and running
// the programs into them.
#pragma once

#include "texgen/layers.h"
#include "texgen/texture.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vesk {

struct ProgramBytes {
    const uint8_t* bytes;
    uint32_t length;
};

constexpr int embeddedProgramCount = 4;
constexpr int textureSetCount = 5;
constexpr int textureSetSize = 256;

// Program 1..4.
ProgramBytes embeddedTextureProgram(int number);
// The set each program fills: 0, 1, 2 and 4. Set 3 is never filled.
constexpr std::array<int, embeddedProgramCount> programTargetSet = {0, 1, 2, 4};

// Gives every Texture of the five sets a 256 x 256 opaque black block, going through the
// textures by index 0..7 and, for each index, through sets 0..4.
void allocateTextureSets(const std::array<TextureSet*, textureSetCount>& sets);

// The layer set and the five texture sets of the loading, owned: created in that order and
// allocated as allocateTextureSets does.
struct TextureWorkspace {
    std::unique_ptr<LayerSet> layers;
    std::array<std::unique_ptr<TextureSet>, textureSetCount> owned;
    std::array<TextureSet*, textureSetCount> sets{};
};
TextureWorkspace createTextureWorkspace();

// Runs program `number` (1..4) into `set`, without uploading.
void executeEmbeddedProgram(int number, LayerSet& layers, TextureSet& set);

// The whole computed part of the texture loading: the four programs in order on `layers`
// into their sets (which must be allocated).
void executeEmbeddedPrograms(LayerSet& layers, const std::array<TextureSet*, textureSetCount>& sets);

}  // namespace vesk
