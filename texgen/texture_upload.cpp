// Texture upload through GLU's mipmap builder; wrap modes stay at GL's default (repeat).
#include "texgen/texture_upload.h"

#include "platform/gl.h"

namespace vesk {

void upload(Texture& texture) {
    glEnable(GL_TEXTURE_2D);
    GLuint name = 0;
    glGenTextures(1, &name);
    texture.glName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels);
}

void Texture::upload() { vesk::upload(*this); }

void upload(TextureSet& set) {
    for (Texture& texture : set.textures) upload(texture);
}

}  // namespace vesk
