// The four embedded programs run in order on one layer set: a checksum per program over its
// eight textures, recorded after the pictures were looked at (texview --png) and found to be
// grey white noise and clouds, sine plasmas, multiplied value noise and sine-folded layers.
#include "texgen/texture_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vesk {
namespace {

// FNV-1a over the bytes handed to GL: R, G, B, A per pixel.
uint64_t checksum(const TextureSet& set) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const Texture& t : set.textures) {
        for (int i = 0; i < t.width * t.height; ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= (t.pixels[i] >> shift) & 0xFF;
                hash *= 0x100000001B3ull;
            }
        }
    }
    return hash;
}

TEST(GoldenTextures, EachProgramsEightTextures) {
    TextureWorkspace workspace = createTextureWorkspace();
    executeEmbeddedPrograms(*workspace.layers, workspace.sets);
    const auto& sets = workspace.sets;

    const uint64_t expected[textureSetCount] = {10147913914969260249ull, 7816243435654050615ull, 4364947883810048498ull, 0,
                                                2515158940236924156ull};
    for (int s : programTargetSet) {
        EXPECT_EQ(checksum(*sets[static_cast<size_t>(s)]), expected[s]) << "set " << s;
        for (const Texture& t : sets[static_cast<size_t>(s)]->textures) {
            EXPECT_TRUE(std::all_of(t.pixels, t.pixels + 65536, [](uint32_t p) { return p >> 24 == 0; }))
                << "program textures have alpha 0";
        }
    }
    // Set 3 is never filled.
    for (const Texture& t : sets[3]->textures) {
        EXPECT_TRUE(std::all_of(t.pixels, t.pixels + 65536, [](uint32_t p) { return p == opaqueBlack; }));
    }
}

}  // namespace
}  // namespace vesk
