// The texture steps of the loading sequence, on AppState: base textures, the layer set and the
// five texture sets, and the texture programs run into their sets and uploaded.
#pragma once

#include "texgen/texture.h"

#include <cstdint>

namespace vesk {

// Computes and uploads glowTexture, bandedDiscTexture and ringTexture. Needs the GL context.
void buildBaseTextures();

// Creates layerSet (256 x 256 layers) and the five texture sets, every Texture 256 x 256 opaque
// black. Needs no GL.
void createTextureSets();

// Runs `length` bytes of `program` on layerSet into `set`, then uploads the set's eight Textures.
void runTextureProgram(const uint8_t* program, uint32_t length, TextureSet& set);

// Runs embedded program `number` (1..4) into its set (0, 1, 2 or 4) and uploads that set.
void runEmbeddedTextureProgram(int number);

}  // namespace vesk
