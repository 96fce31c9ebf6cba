// drawScreenQuad: the bound texture stretched over the whole 1 x 1 flat space, shared by the
// flicker and backdrop pictures.
#pragma once

namespace vesk {

// Depth test off and depth writes off, texturing on, beginOrtho(1, 1) with an identity modelview,
// one quad (0,0)..(1,1) with texture coordinates (0,0)..(repeatS, repeatT), endOrtho, identity
// modelview, depth writes on again. The depth test stays off; colour and blending are the caller's.
void drawScreenQuad(float repeatS, float repeatT);

}  // namespace vesk
