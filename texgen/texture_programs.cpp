// Allocating the texture sets and running the embedded programs into them.
#include "texgen/texture_programs.h"

#include "texgen/interpreter.h"

namespace vesk {

// Compiled in from data/texture_programs/ at build time.
extern const char textureProgram1[], textureProgram2[], textureProgram3[], textureProgram4[];
extern const size_t textureProgram1_size, textureProgram2_size, textureProgram3_size, textureProgram4_size;

namespace {

// Only views the compiled-in array, without copying it; the length is narrowed to the 32 bits the
// reader uses.
ProgramBytes programBytes(const char* bytes, size_t size) {
    return {reinterpret_cast<const uint8_t*>(bytes), static_cast<uint32_t>(size)};
}

}  // namespace

ProgramBytes embeddedTextureProgram(int number) {
    switch (number) {
        case 1: return programBytes(textureProgram1, textureProgram1_size);
        case 2: return programBytes(textureProgram2, textureProgram2_size);
        case 3: return programBytes(textureProgram3, textureProgram3_size);
        case 4: return programBytes(textureProgram4, textureProgram4_size);
        // The interpreter treats this as an empty program, so an unknown number leaves layers and
        // textures unchanged.
        default: return {nullptr, 0};
    }
}

void allocateTextureSets(const std::array<TextureSet*, textureSetCount>& sets) {
    for (int index = 0; index < TextureSet::size; ++index) {
        // Every pointer must be non-null. Textures that already have a size or pixels keep them,
        // so a repeated call does not blank finished pictures.
        for (TextureSet* set : sets) set->textures[static_cast<size_t>(index)].allocate(textureSetSize, textureSetSize);
    }
}

TextureWorkspace createTextureWorkspace() {
    TextureWorkspace workspace;
    workspace.layers = std::make_unique<LayerSet>();
    for (size_t i = 0; i < workspace.owned.size(); ++i) {
        workspace.owned[i] = std::make_unique<TextureSet>();
        // A plain pointer to the set that owned[i] holds. It stays valid when the workspace is
        // moved, because the set itself stays where it is on the heap, but not after the owner is
        // destroyed.
        workspace.sets[i] = workspace.owned[i].get();
    }
    allocateTextureSets(workspace.sets);
    return workspace;
}

void executeEmbeddedProgram(int number, LayerSet& layers, TextureSet& set) {
    const ProgramBytes program = embeddedTextureProgram(number);
    executeTextureProgram(program.bytes, program.length, layers, set);
}

void executeEmbeddedPrograms(LayerSet& layers, const std::array<TextureSet*, textureSetCount>& sets) {
    // Ascending order matters: each program starts from the layers the one before it left. The
    // table sends program 4 to set 4, so set 3 is not touched.
    for (int number = 1; number <= embeddedProgramCount; ++number) {
        executeEmbeddedProgram(number, layers, *sets[static_cast<size_t>(programTargetSet[static_cast<size_t>(number - 1)])]);
    }
}

}  // namespace vesk
