// AppState: the one global record through which the subsystems share the run's state.
// Zero-filled at start except where an initial value is given; nothing in it is torn down.
#pragma once

#include "state/frame_clock.h"
#include "platform/platform.h"
#include "platform/gl_extensions.h"
#include "state/vec3.h"

#include <cstdint>

namespace vesk {

struct Module;
struct ShaderProgram;
struct Texture;
struct TextureSet;
struct LayerSet;
struct GentlePass;

struct AppState {
    // Settings, written by the setup dialog.
    int32_t screenWidth = 0;   // 1024, 1280 or 1920
    int32_t screenHeight = 0;  // 768, 1024 or 1080
    bool fullscreen = false;
    int32_t fsaaSamples = 0;   // the dialog offers no choice, so it stays 0
    bool runRequested = false;
    bool musicEnabled = true;  // Run sets it true again; nothing sets it false
    // The gentle way to watch (the dialog's "Gentle", VESK_GENTLE=1, vesk-capture --gentle): the
    // gentle pass after the band pass keeps large areas from flashing. Off: the show as ever.
    bool gentle = false;

    // Platform and rendering objects.
    platform::GLWindow window;
    GLExtensions glExt;
    GLuint sceneTexture = 0;  // the two 1024 x 1024 offscreen colour targets
    GLuint postTexture = 0;
    ShaderProgram* displaceProgram = nullptr;
    ShaderProgram* waveProgram = nullptr;
    ShaderProgram* bandProgram = nullptr;
    GentlePass* gentlePass = nullptr;  // made only when gentle is on
    FrameClock frameClock;

    // Content.
    TextureSet* textureSets[5] = {};  // set 3 is sized but never filled or uploaded
    LayerSet* layerSet = nullptr;
    Texture* glowTexture = nullptr;
    Texture* bandedDiscTexture = nullptr;
    Texture* ringTexture = nullptr;
    Module* module = nullptr;
    Vec3 clearColor;  // (0, 0, 0) for the whole run

    // Director state.
    int32_t currentOrder = 0;
    int32_t orderStartMs = 0;
    int32_t orderSeed1 = 0, orderSeed2 = 0, orderSeed3 = 0;
    int32_t runSeed1 = 0, runSeed2 = 0, runSeed3 = 0;
    int32_t postPassChoice = 0;  // 0..7
    int32_t postPassOrders = 0;
    bool clearSceneTarget = false;

    // The two noise picture scenes' shared re-pick: seconds until the next pick (negative: pick on
    // the next frame) and the picked noise texture, 0..3.
    float flickerTimer = -1.0f;
    int32_t flickerPick = 0;

    // The checking mode (vesk-capture --check, VESK_CHECK=1): off unless asked for; see
    // state/run_checks.h. Where the run is, for the one line a failed check prints.
    bool checksOn = false;
    int64_t framesBegun = 0;         // frames whose drawing has started; the current one is framesBegun - 1
    const char* checkPlaceKind = "";  // "scene", "loading step"...
    const char* checkPlaceName = "";  // "hex-field", "shader-programs"...
    // The last heard position the checks saw: segment -1 until the first.
    int64_t heardSegment = -1;
    int32_t heardOrder = 0, heardRow = 0;
};

extern AppState appState;

}  // namespace vesk
