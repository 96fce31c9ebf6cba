// Switching drawing between the two offscreen targets and the window, and the two flat
// projections the passes and the screen-space scenes draw with.
#pragma once

#include "platform/gl.h"

namespace vesk {

// Draw into `texture` through the shared framebuffer (with the shared depth buffer), 1024 x 1024
// viewport. Completeness is not tested.
void bindTextureFBO(GLuint texture);
// Draw into the window, screenWidth x screenHeight viewport.
void unbindFBO();
// Draw into sceneTexture, clearing colour and depth first when asked; without the clear the
// previous frame's colour and depth both stay.
void bindSceneTarget(bool clear);

// Push both matrices and set a flat projection (0..width, 0..height, y up) with depth range
// -50..500 (beginOrtho) or -1..1 (beginScreenOrtho); the modelview matrix is left current and
// identity. endOrtho pops both and leaves the modelview matrix current.
void beginOrtho(float width, float height);
void beginScreenOrtho(int width, int height);
void endOrtho();

}  // namespace vesk
