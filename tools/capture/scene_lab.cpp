// The lab runs the whole loading sequence as the show does (no music, no dialog), then draws one
// scene the way the director would, with the seeds, progress and row it is given. Between binding
// the scene target and reading it back nothing else is drawn or read.
#include "tools/capture/scene_lab.h"

#include "app/director.h"
#include "app/driven_clock.h"
#include "app/frame.h"
#include "app/show_startup.h"
#include "platform/crand.h"
#include "platform/gl.h"
#include "platform/platform.h"
#include "render/extension_loader.h"
#include "render/render_targets.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_random.h"
#include "state/app_state.h"
#include "texgen/texture.h"
#include "tools/capture/frame_png.h"
#include "tools/capture/offscreen_gl.h"
#include "tools/capture/output_dir.h"
#include "tools/capture/resident_size.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk::capture {
namespace {

std::string sceneNames(bool builtOnly) {
    std::string names;
    for (const SceneEntry* scene : kSceneCatalogue) {
        if (builtOnly && !scene->draw) continue;
        names += names.empty() ? "" : " ";
        names += scene->name;
    }
    return names.empty() ? "(none)" : names;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int runSceneLab(const CaptureOptions& options) {
    const SceneEntry* scene = findScene(options.scene.c_str());
    if (!scene) {
        std::fprintf(stderr, "vesk-capture: unknown scene \"%s\"; the scenes are: %s\n", options.scene.c_str(),
                     sceneNames(false).c_str());
        return 2;
    }
    if (!scene->draw) {
        std::fprintf(stderr, "vesk-capture: scene \"%s\" is not built yet; built: %s\n", options.scene.c_str(),
                     sceneNames(true).c_str());
        return 2;
    }
    std::string error;
    if (!prepareOutputDir(options.outDir, &error) || !openOffscreenGL(options.width, options.height, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    appState.checksOn = options.check;
    appState.gentle = options.gentle;
    // Without the song only the gentle pass can fail.
    if (!startUpShow({options.seed, false}, &error)) {
        std::fprintf(stderr, "vesk-capture: %s\n", error.c_str());
        return 1;
    }
    int32_t* orderSeeds[3] = {&appState.orderSeed1, &appState.orderSeed2, &appState.orderSeed3};
    int32_t* runSeeds[3] = {&appState.runSeed1, &appState.runSeed2, &appState.runSeed3};
    for (int i = 0; i < 3; ++i) {
        if (options.orderSeeds[i]) *orderSeeds[i] = *options.orderSeeds[i];
        if (options.runSeeds[i]) *runSeeds[i] = *options.runSeeds[i];
    }
    if (options.randSeed) csrand(*options.randSeed);
    if (options.sceneRandSeed) setRandomSeed(*options.sceneRandSeed);
    if (options.resident) reportResident("after loading");
    startDrivenClock(&appState.frameClock, options.fps);
    // The loading sequence leaves the show's white clear colour set; the scene target's first-frame
    // clear and the window's clear take black instead when asked, so additive scenes show.
    if (options.background == LabBackground::Black) glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    const bool final = options.stage == LabStage::Final;
    const int readWidth = final ? options.width : kRenderTargetSize;
    const int readHeight = final ? options.height : kRenderTargetSize;
    std::vector<uint8_t> pixels;
    double frameMs = 0, drawMs = 0;
    for (int f = 0; f < options.frames; ++f) {
        const auto frameStart = std::chrono::steady_clock::now();
        setUpFrame();
        driveClockToFrame(f);
        const int32_t nowMs = advanceFrameTime();
        bindSceneTarget(f == 0);
        if (scene == &SolidsScene::entry && f == 0) SolidsScene::newOrder(appState.orderSeed2);
        if (options.boundTextureSet) {
            const TextureSet& set = *appState.textureSets[*options.boundTextureSet];
            glBindTexture(GL_TEXTURE_2D, set.textures[static_cast<size_t>(*options.boundTextureIndex)].glName);
        }
        const float progress =
            options.progressFrom + (options.progressTo - options.progressFrom) * static_cast<float>(f) /
                                       static_cast<float>(std::max(1, options.frames - 1));
        // The scene's own time, with the pipeline drained on both sides (glFinish draws nothing).
        glFinish();
        const auto drawStart = std::chrono::steady_clock::now();
        runScene(scene, progress, options.order, options.row);
        glFinish();
        drawMs += millisecondsSince(drawStart);
        if (final) finishFrame(options.order, options.row, nowMs);
        readPixels(readWidth, readHeight, &pixels);
        frameMs += millisecondsSince(frameStart);
        if (!writeFramePng(framePath(options.outDir, f), pixels, readWidth, readHeight)) {
            std::fprintf(stderr, "vesk-capture: %s: cannot write\n", framePath(options.outDir, f).c_str());
            return 1;
        }
        // The frame ends on the window, as a show frame does after its band pass, so the next
        // frame's clear falls on the window and not on the scene target.
        if (!final) unbindFBO();
        platform::swapBuffers(appState.window);
    }
    if (options.resident) reportResident("at the end");
    std::fprintf(stderr, "vesk-capture: %s: %d frames; per frame %.3f ms, of which the scene's draw %.3f ms\n",
                 scene->name, options.frames, frameMs / options.frames, drawMs / options.frames);
    return 0;
}

}  // namespace vesk::capture
