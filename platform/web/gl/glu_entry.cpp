// The GLU functions the show calls: the two matrix helpers multiply onto the current matrix as GLU's
// do, and the mipmap builder uploads a box-filtered chain.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/mipmaps.h"

#include <GLES3/gl3.h>

using namespace vesk::webgl;

namespace {

constexpr int kGluInvalidEnum = 100900;
constexpr int kGluInvalidValue = 100901;

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

extern "C" {

void vesk_gluPerspective(double fovy, double aspect, double zNear, double zFar) {
    vesk_glMultMatrixf(perspectiveMatrix(fovy, aspect, zNear, zFar).data());
}

void vesk_gluLookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
                    double upX, double upY, double upZ) {
    vesk_glMultMatrixf(lookAtMatrix(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ).data());
}

void vesk_gluOrtho2D(double left, double right, double bottom, double top) {
    vesk_glOrtho(left, right, bottom, top, -1.0, 1.0);
}

// Level 0 as given, then the levels below computed on the CPU. Sizes that are not powers of two are
// left to WebGL's own mipmap generation (WebGL 2 has no power-of-two restriction).
int vesk_gluBuild2DMipmaps(unsigned target, int internalFormat, int width, int height, unsigned format,
                           unsigned type, const void* data) {
    if (width < 1 || height < 1) return kGluInvalidValue;
    if (type != GL_UNSIGNED_BYTE || (format != GL_RGBA && format != GL_RGB)) return kGluInvalidEnum;
    vesk_glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, data);
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        glGenerateMipmap(target);
        return 0;
    }
    const int components = format == GL_RGBA ? 4 : 3;
    const std::vector<MipLevel> levels =
        boxFilterMipmaps(static_cast<const uint8_t*>(data), width, height, components);
    int level = 1;
    for (const MipLevel& m : levels)
        vesk_glTexImage2D(target, level++, internalFormat, m.width, m.height, 0, format, type, m.pixels.data());
    return 0;
}

}  // extern "C"
