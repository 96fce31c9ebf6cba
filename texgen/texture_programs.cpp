// Allocating the texture sets and running the embedded programs into them.
#include "texgen/texture_programs.h"

#include "texgen/interpreter.h"

namespace vesk {

// Generated from data/texture_programs/ at build time.
extern const uint8_t texturePrograms1[];
extern const uint8_t texturePrograms2[];
extern const uint8_t texturePrograms3[];
extern const uint8_t texturePrograms4[];
extern const uint32_t texturePrograms1Length;
extern const uint32_t texturePrograms2Length;
extern const uint32_t texturePrograms3Length;
extern const uint32_t texturePrograms4Length;

ProgramBytes embeddedTextureProgram(int number) {
    switch (number) {
        case 1: return {texturePrograms1, texturePrograms1Length};
        case 2: return {texturePrograms2, texturePrograms2Length};
        case 3: return {texturePrograms3, texturePrograms3Length};
        case 4: return {texturePrograms4, texturePrograms4Length};
        default: return {nullptr, 0};
    }
}

void allocateTextureSets(const std::array<TextureSet*, textureSetCount>& sets) {
    for (int index = 0; index < TextureSet::size; ++index) {
        for (TextureSet* set : sets) set->textures[static_cast<size_t>(index)].allocate(textureSetSize, textureSetSize);
    }
}

TextureWorkspace createTextureWorkspace() {
    TextureWorkspace workspace;
    workspace.layers = std::make_unique<LayerSet>();
    for (size_t i = 0; i < workspace.owned.size(); ++i) {
        workspace.owned[i] = std::make_unique<TextureSet>();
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
    for (int number = 1; number <= embeddedProgramCount; ++number) {
        executeEmbeddedProgram(number, layers, *sets[static_cast<size_t>(programTargetSet[static_cast<size_t>(number - 1)])]);
    }
}

}  // namespace vesk
