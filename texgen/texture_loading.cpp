// The texture loading steps: the computation from texgen, the results kept in AppState (never
// freed), the uploads at the end of each step.
#include "texgen/texture_loading.h"

#include "state/app_state.h"
#include "texgen/base_textures.h"
#include "texgen/interpreter.h"
#include "texgen/layers.h"
#include "texgen/texture_programs.h"
#include "texgen/texture_upload.h"

namespace vesk {

void buildBaseTextures() {
    BaseTextures textures = computeBaseTextures();
    // Uploading stores the GL name in the Texture object itself, so the pointers released below
    // carry it into appState.
    upload(*textures.glow);
    upload(*textures.bandedDisc);
    upload(*textures.ring);
    appState.glowTexture = textures.glow.release();
    appState.bandedDiscTexture = textures.bandedDisc.release();
    appState.ringTexture = textures.ring.release();
}

void createTextureSets() {
    TextureWorkspace workspace = createTextureWorkspace();
    // Must happen before any program runs, since runTextureProgram dereferences layerSet.
    // Releasing hands the objects to appState; the workspace then destroys nothing when it goes
    // out of scope.
    appState.layerSet = workspace.layers.release();
    for (int i = 0; i < textureSetCount; ++i) appState.textureSets[i] = workspace.owned[static_cast<size_t>(i)].release();
}

void runTextureProgram(const uint8_t* program, uint32_t length, TextureSet& set) {
    // The layers carry over from earlier programs, so the order of calls changes the pictures. The
    // upload has to follow, because it reads the pixels written here.
    executeTextureProgram(program, length, *appState.layerSet, set);
    upload(set);
}

void runEmbeddedTextureProgram(int number) {
    // Keeps number - 1 inside programTargetSet; other numbers do nothing. Number 4 reads entry 3
    // and so fills set 4.
    if (number < 1 || number > embeddedProgramCount) return;
    const ProgramBytes program = embeddedTextureProgram(number);
    runTextureProgram(program.bytes, program.length, *appState.textureSets[programTargetSet[static_cast<size_t>(number - 1)]]);
}

}  // namespace vesk
