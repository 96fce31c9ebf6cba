// The flat picture frame the picture scenes draw in, and drawScreenQuad, which stretches the bound
// texture over it (shared by the flicker and backdrop pictures).
#pragma once

namespace vesk {

// Depth test and depth writes off, texturing on, beginOrtho(1, 1) with an identity modelview.
void beginFlatPicture();
// endOrtho, identity modelview, depth writes on again. The depth test stays off.
void endFlatPicture();

// beginFlatPicture, one quad (0,0)..(1,1) with texture coordinates (0,0)..(repeatS, repeatT),
// endFlatPicture. Colour and blending are the caller's.
void drawScreenQuad(float repeatS, float repeatT);

}  // namespace vesk
