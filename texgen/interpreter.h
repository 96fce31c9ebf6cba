// The texture-program interpreter: decodes operations (opcode, target layer, blend mode, operands)
// and runs them on the layer set; Texture L of the target set ends with layer L's image.
// Pure computation: uploading the finished set is the caller's step (texture_loading.h).
#pragma once

#include "texgen/layers.h"
#include "texgen/program_reader.h"
#include "texgen/texture.h"

#include <array>
#include <cstdint>

namespace vesk {

enum class OperationKind {
    Map,        // generators, filters and pass-throughs: rewrite the map, then render and composite
    Palette,    // recolour the working palette, then render and composite
    CopyLayer,  // opcode 100
    BlendLayer, // opcode 101
    Unknown,    // skipped after its three header bytes
};

OperationKind operationKind(uint8_t opcode);

struct Operation {
    uint8_t opcode = 0;
    uint8_t layer = 0;
    uint8_t mode = 0;
    // The operands that matter, in reading order; a nibble pair fills two entries (high first).
    // Ignored operands are consumed but not kept.
    std::array<uint8_t, 6> operand{};
};

// Reads one operation with the operand layout of its opcode. False when the program ends inside
// it (the reader is then overrun).
bool readOperation(ProgramReader& reader, Operation& operation);

// Runs `length` bytes of `program` on `layers`, writing into the Textures of `set` (which must be
// allocated at the layers' size; Textures of another size are left alone). Operations naming a
// layer outside 0..7 are skipped after their operands; an operation cut short by the end of the
// program is not run. The set is not uploaded.
void executeTextureProgram(const uint8_t* program, uint32_t length, LayerSet& layers, TextureSet& set);

// The interpreter's two copies, exposed for the tools and tests:
// the map rendered through the palette into the image,
void renderLayer(Layer& layer);
// and the image into a Texture's words (red | green << 8 | blue << 16, alpha 0).
void copyImageToTexture(const ColorImage& image, Texture& texture);

}  // namespace vesk
