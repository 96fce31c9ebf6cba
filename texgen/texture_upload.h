// Uploading a Texture to GL: the one GL step of the texture subsystem.
#pragma once

#include "texgen/texture.h"

namespace vesk {

// Enables GL_TEXTURE_2D, creates the texture name into `glName`, binds it, sets linear min and mag
// filters and builds the whole mipmap chain from `pixels` (sampling still uses level 0 only).
// Leaves the texture bound. Once per Texture.
void upload(Texture& texture);

// The eight Textures of a set, in index order.
void upload(TextureSet& set);

}  // namespace vesk
