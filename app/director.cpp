// directFrame: the director's decisions carried out in GL, in the frame's fixed order. The random
// draws of a frame come in this order: the order change's, the scenes', then randomSetTexture's.
#include "app/director.h"
#include "app/frame_log.h"

#include "app/gl_checks.h"
#include "platform/crand.h"
#include "render/gentle_pass.h"
#include "render/post_passes.h"
#include "render/render_targets.h"
#include "scenes/scene_catalogue.h"
#include "state/app_state.h"
#include "texgen/texture.h"

namespace vesk {

// Indexed by backgroundSlot(order), so the sequence starts in the middle of the table: order 0
// takes slot 4, order 9 slot 13, and order 10 wraps to slot 0.
const SceneEntry* const kBackgroundScenes[kBackgroundSlots] = {
    &FluidScene::entry,           // 0
    &TileGridScene::entry,        // 1
    &BackdropScene::entry,        // 2
    &ZoomScene::entry,            // 3
    &ShakyGridScene::entry,       // 4: the first order entry's
    &LatheWireScene::entry,       // 5
    &FlickerScene::entry,         // 6
    &CirclesScene::entry,         // 7
    &PathSpritesScene::entry,     // 8
    &KnotParticlesScene::entry,   // 9
    &HexFieldScene::entry,        // 10
    &VoronoiCubesScene::entry,    // 11
    &FieldLinesScene::entry,      // 12
    &VoronoiCubesScene::entry,    // 13
};

// Indexed by foregroundSlot. With runSeed2 at 5, order 3 takes slot 8 and order 8 takes 13 mod 11
// = 2. The null slots leave the background scene alone in the picture.
const SceneEntry* const kForegroundScenes[kForegroundSlots] = {
    nullptr,                      // 0
    &LatticeSweepScene::entry,    // 1
    &SolidsScene::entry,          // 2
    &LatheScene::entry,           // 3
    &RingTunnelScene::entry,      // 4
    &SpriteStreamScene::entry,    // 5
    &CardsScene::entry,           // 6
    nullptr,                      // 7
    &DiscsScene::entry,           // 8
    &HermiteLatheScene::entry,    // 9
    &HexFieldScene::entry,        // 10: the first order entry's, whatever runSeed2
};

void runScene(const SceneEntry* scene, float progress, int32_t order, int32_t row) {
    if (!scene || !scene->draw) return;
    // Lives until the function returns, so the place is named both while the scene draws and for
    // the check after it.
    const CheckPlace place("scene", scene->name);
    scene->draw(progress, sceneDrawArgument(scene->args, order, row));
    checkGlAfter("scene", scene->name);
}

// Each call uses up one number of the shared generator, so an additional call would shift every
// later draw, the order seeds included.
GLuint randomSetTexture(int32_t n) {
    return appState.textureSets[n]->textures[static_cast<size_t>(crand() % TextureSet::size)].glName;
}

// The ByRow variants share the drawing of their plain partners because planPostPass has already
// turned order and row into numbers. A postPassChoice of 5 gives variant 0 (Displace) with set 5
// mod 4 = 1.
void runPostPass(const PostPass& pass) {
    switch (pass.variant) {
    case PostVariant::Displace:
    case PostVariant::DisplaceByRow:
        drawDisplacePass(randomSetTexture(pass.displaceSet), pass.amount, pass.alpha);
        checkGlAfter("pass", "displace");
        break;
    case PostVariant::Wave:
    case PostVariant::WaveByRow:
        drawWavePass(pass.xfreq, pass.yfreq, pass.xphase, pass.yphase, pass.xamp, pass.yamp);
        checkGlAfter("pass", "wave");
        break;
    case PostVariant::Copy:
        drawCopyPass(appState.sceneTexture);
        checkGlAfter("pass", "copy");
        break;
    }
}

void finishFrame(int32_t order, int32_t row, int32_t nowMs) {
    // Only the next frame's scenes see this: every pass below disables blending.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    // Reads postPassChoice after beginDirectorFrame may have replaced it, so a new choice already
    // shows on the frame that drew it.
    runPostPass(planPostPass(appState.postPassChoice, order, row, nowMs));
    if (appState.gentle) {
        // Both band passes get the same count, 15 at 0 ms: tan(0.3) * 25 + 8 is about 15.7,
        // truncated.
        drawGentleBandPass(bandPassTimes(nowMs), nowMs);
        checkGlAfter("pass", "gentle");
    } else {
        drawBandPass(bandPassTimes(nowMs));
        checkGlAfter("pass", "band");
    }
}

DirectorFrame directFrame(int32_t order, int32_t row, int32_t nowMs) {
    // Must come first: it updates the order seeds and postPassChoice in appState, which the later
    // steps of this same frame read.
    const DirectorFrame frame = beginDirectorFrame(appState, order, nowMs);
    bindSceneTarget(frame.clear);
    checkGlAfter("frame", "set-up");
    runScene(kBackgroundScenes[frame.background], frame.progress, order, row);
    // Tells the solids scene about a new order before it draws, and only if that order put it in
    // the foreground. The seed is the one beginDirectorFrame has just drawn.
    if (frame.foreground == kSolidsForegroundSlot && frame.orderChanged) SolidsScene::newOrder(appState.orderSeed2);
    runScene(kForegroundScenes[frame.foreground], frame.progress, order, row);
    markFramePart(FramePart::Scenes);
    finishFrame(order, row, nowMs);
    return frame;
}

}  // namespace vesk
