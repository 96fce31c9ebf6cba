// Texture objects, their images and parameters, and pixel storage. Images in a layout WebGL 2 does not
// take (unsized formats, old component counts, float pixels into an 8-bit texture) are converted here.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/legacy_enums.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace vesk::webgl;

namespace {

// The internal format WebGL stores for an old-style component count or unsized format.
GLenum sizedFormat(int internalFormat) {
    switch (internalFormat) {
    case 3:
    case GL_RGB:
    case GL_RGB8: return GL_RGB8;
    case 4:
    case GL_RGBA:
    case GL_RGBA8: return GL_RGBA8;
    default: return 0;
    }
}

int componentsOf(unsigned format) {
    switch (format) {
    case GL_RGB: return 3;
    case GL_RGBA: return 4;
    default: return 0;
    }
}

// Pixels given as another layout than the texture keeps, as 8-bit rows of `components` with the
// default four-byte row alignment.
std::vector<uint8_t> convertPixels(const void* pixels, int width, int height, unsigned format, unsigned type,
                                   int components, int alignment) {
    const int sourceComponents = componentsOf(format);
    const int elementBytes = type == GL_FLOAT ? 4 : 1;
    const int sourceRowBytes = (width * sourceComponents * elementBytes + alignment - 1) / alignment * alignment;
    const int rowBytes = (width * components + 3) / 4 * 4;
    std::vector<uint8_t> out(size_t(rowBytes) * size_t(height), 0);
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < components; ++k) {
                uint8_t value = 255;  // alpha not given is opaque
                if (k < sourceComponents) {
                    const uint8_t* at = source + size_t(y) * size_t(sourceRowBytes) +
                                        size_t((x * sourceComponents + k) * elementBytes);
                    if (type == GL_FLOAT) {
                        float f;
                        std::memcpy(&f, at, sizeof f);
                        value = uint8_t(std::min(1.0f, std::max(0.0f, f)) * 255.0f + 0.5f);
                    } else {
                        value = *at;
                    }
                }
                out[size_t(y) * size_t(rowBytes) + size_t(x * components + k)] = value;
            }
        }
    }
    return out;
}

}  // namespace

extern "C" {

void vesk_glGenTextures(int n, unsigned* textures) { glGenTextures(n, textures); }

void vesk_glDeleteTextures(int n, const unsigned* textures) {
    LayerContext& c = layer();
    flushBatch(c);
    for (int i = 0; i < n; ++i)
        for (unsigned& bound : c.boundTexture)
            if (bound == textures[i]) bound = 0;
    glDeleteTextures(n, textures);
}

void vesk_glBindTexture(unsigned target, unsigned texture) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (target != GL_TEXTURE_2D) {
        glBindTexture(target, texture);
        return;
    }
    if (changes(c, c.boundTexture[c.activeUnit], texture)) glBindTexture(target, texture);
}

void vesk_glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                       unsigned format, unsigned type, const void* pixels) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    flushBatch(c);
    if (target == GL_TEXTURE_2D && level == 0) c.textureSizes[c.boundTexture[c.activeUnit]] = {width, height};
    const GLenum sized = sizedFormat(internalFormat);
    if (sized == 0 || border != 0) {
        // Not a layout the show uses: handed on as it is, WebGL reports what it refuses.
        glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        return;
    }
    const GLenum storedFormat = sized == GL_RGB8 ? GL_RGB : GL_RGBA;
    if (pixels == nullptr || (format == storedFormat && type == GL_UNSIGNED_BYTE)) {
        glTexImage2D(target, level, GLint(sized), width, height, 0, storedFormat, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    if (componentsOf(format) == 0 || (type != GL_UNSIGNED_BYTE && type != GL_FLOAT))
        return raiseError(c, GL_INVALID_ENUM);
    const int components = storedFormat == GL_RGB ? 3 : 4;
    const std::vector<uint8_t> converted =
        convertPixels(pixels, width, height, format, type, components, c.unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, level, GLint(sized), width, height, 0, storedFormat, GL_UNSIGNED_BYTE, converted.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, c.unpackAlignment);
}

void vesk_glTexParameteri(unsigned target, unsigned pname, int param) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    flushBatch(c);
    // GL_CLAMP's border blend has no WebGL counterpart; clamping to the edge texel is the nearest one.
    if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && unsigned(param) == legacy::CLAMP)
        param = GL_CLAMP_TO_EDGE;
    glTexParameteri(target, pname, param);
}

void vesk_glTexParameterf(unsigned target, unsigned pname, float param) {
    vesk_glTexParameteri(target, pname, int(param));
}

void vesk_glPixelStorei(unsigned pname, int param) {
    LayerContext& c = layer();
    if (pname == GL_UNPACK_ALIGNMENT) c.unpackAlignment = param;
    glPixelStorei(pname, param);
}

}  // extern "C"
