// The scene director: the song position and the frame time in, the finished picture in the
// window's back buffer out.
#pragma once

#include "app/director_plan.h"
#include "platform/gl.h"
#include "scenes/scene_entry.h"

#include <cstdint>

namespace vesk {

// The scenes of the background slots (order + 4) mod 14 and of the foreground slots; a null
// foreground slot draws nothing.
extern const SceneEntry* const kBackgroundScenes[kBackgroundSlots];
extern const SceneEntry* const kForegroundScenes[kForegroundSlots];
constexpr int32_t kSolidsForegroundSlot = 2;

// Everything a frame draws after the main loop's clear and matrix set-up: the scene target, the
// background and foreground scenes, one post-processing pass and the band pass to the window.
// Returns the frame's decisions (the capture tool logs them).
DirectorFrame directFrame(int32_t order, int32_t row, int32_t nowMs);

// Runs `scene`'s draw with the director's arguments; nothing for a null or unbuilt scene.
void runScene(const SceneEntry* scene, float progress, int32_t order, int32_t row);

// The GL name of entry rand() mod 8 of textureSets[n], n in 0..3: one draw per call.
GLuint randomSetTexture(int32_t n);

// Runs the post-processing variant (drawing its displacement map when it takes one).
void runPostPass(const PostPass& pass);

// What follows the scenes: the blend function the next frame's scenes inherit, the post-processing
// variant of postPassChoice into postTexture, and the band pass to the window.
void finishFrame(int32_t order, int32_t row, int32_t nowMs);

}  // namespace vesk
