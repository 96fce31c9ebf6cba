// The loading sequence. The bar values are exactly these, including those above 1 and the drop
// back to 0.98 before the final 1.0 (the bar spans the whole width for 1 or more).
#include "app/loading_sequence.h"

#include "state/app_state.h"
#include "app/gl_checks.h"
#include "app/loading_bar.h"
#include "platform/gl.h"
#include "render/extension_loader.h"
#include "render/shader_programs.h"
#include "scenes/scene_catalogue.h"
#include "texgen/texture_loading.h"

namespace vesk {

void runLoadingSequence() {
    // Step 0: drawn with the viewport the new context started with.
    beginLoadingStep("first-bar");
    drawLoadingBar(0.0f);

    beginLoadingStep("viewport");
    glViewport(0, 0, appState.screenWidth, appState.screenHeight);
    drawLoadingBar(0.05f);

    beginLoadingStep("base-textures");
    buildBaseTextures();
    beginLoadingStep("gl-extensions");
    loadGLExtensions();
    beginLoadingStep("shader-programs");
    buildShaderPrograms();
    drawLoadingBar(0.1f);

    // The layer set and the five texture sets; set 3 stays black and is never uploaded.
    beginLoadingStep("texture-sets");
    createTextureSets();
    drawLoadingBar(0.2f);

    beginLoadingStep("texture-program-1");
    runEmbeddedTextureProgram(1);  // into set 0
    drawLoadingBar(0.3f);
    beginLoadingStep("texture-program-2");
    runEmbeddedTextureProgram(2);  // set 1
    drawLoadingBar(0.4f);
    beginLoadingStep("texture-program-3");
    runEmbeddedTextureProgram(3);  // set 2
    drawLoadingBar(0.5f);
    beginLoadingStep("texture-program-4");
    runEmbeddedTextureProgram(4);  // set 4
    drawLoadingBar(0.7f);

    // The scenes' preparations, in this order: some draw from or reseed the generators that the
    // later ones and the show go on from. The bar values of each step are drawn after it.
    beginLoadingStep(KnotParticlesScene::entry.name);
    KnotParticlesScene::prepare();
    drawLoadingBar(0.7f);
    drawLoadingBar(0.735f);
    beginLoadingStep(VoronoiCubesScene::entry.name);
    VoronoiCubesScene::prepare();
    drawLoadingBar(0.77f);
    beginLoadingStep(FieldLinesScene::entry.name);
    FieldLinesScene::prepare();
    drawLoadingBar(0.805f);
    drawLoadingBar(0.84f);
    beginLoadingStep(PathSpritesScene::entry.name);
    PathSpritesScene::prepare();
    drawLoadingBar(0.875f);
    beginLoadingStep(ShakyGridScene::entry.name);
    ShakyGridScene::prepare();
    drawLoadingBar(0.91f);
    beginLoadingStep(CirclesScene::entry.name);
    CirclesScene::prepare();
    drawLoadingBar(0.945f);
    beginLoadingStep(LatticeSweepScene::entry.name);
    LatticeSweepScene::prepare();
    drawLoadingBar(0.98f);
    beginLoadingStep(SolidsScene::entry.name);
    SolidsScene::prepare();
    drawLoadingBar(1.015f);
    beginLoadingStep(LatheScene::entry.name);
    LatheScene::prepare();  // also builds the lathe wire mesh
    drawLoadingBar(1.05f);
    drawLoadingBar(1.085f);
    drawLoadingBar(1.12f);
    beginLoadingStep(SpriteStreamScene::entry.name);
    SpriteStreamScene::prepare();
    drawLoadingBar(1.155f);
    drawLoadingBar(1.19f);
    beginLoadingStep(RingTunnelScene::entry.name);
    RingTunnelScene::prepare();
    drawLoadingBar(1.225f);
    beginLoadingStep(FluidScene::entry.name);
    FluidScene::prepare();
    drawLoadingBar(0.98f);
    drawLoadingBar(1.0f);
    endLoadingSteps();
}

}  // namespace vesk
