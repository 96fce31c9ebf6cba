// The post-processing passes: each frame one of displace, wave or copy draws sceneTexture (or a
// given texture) into postTexture, then the band pass draws postTexture onto the window.
// Each is a fixed sequence of GL state changes around one textured quad.
#pragma once

#include "platform/gl.h"

namespace vesk {

// sceneTexture read at the coordinate moved by the first two channels of `texture` times
// `amount`; all four channels then scaled by `alpha`. Ends with the depth test on.
void drawDisplacePass(GLuint texture, float amount, float alpha);
// sceneTexture with each coordinate shifted by a sine of the other; outside the unit square
// transparent white. Ends with the depth test on.
void drawWavePass(float xfreq, float yfreq, float xphase, float yphase, float xamp, float yamp);
// `texture` copied by fixed-function texturing. Leaves the depth test off and 2D texturing on.
void drawCopyPass(GLuint texture);
// postTexture onto the window through the banding program. Ends with the depth test on.
void drawBandPass(int times);
// The same into whatever is bound, with a viewport of the screen's size (the gentle pass's target).
void drawBandInto(int times);

// GL_QUADS with texture coordinates (0, 0) to (1, 1) at the integer corners (0, 0) to (width,
// height): the whole viewport inside beginScreenOrtho(width, height).
void drawScreenQuad(int width, int height);

}  // namespace vesk
