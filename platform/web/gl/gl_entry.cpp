// The OpenGL 1.1 entry points: immediate mode and the current attributes feed the CPU vertex stage;
// state that WebGL also has is passed on after the pending batch is drawn (and only when it changes, so
// that repeating a value keeps blocks in one draw); state WebGL lacks lives in the layer.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/legacy_enums.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace vesk::webgl;

namespace {

// Applies a change of WebGL state: the pending batch was drawn under the old value.
template <typename T>
bool changes(LayerContext& c, T& mirrored, T wanted) {
    // The caller passes the value on to WebGL only when this returns true. Enabling blending twice
    // between two blocks returns false the second time, so both can stay in one draw. The flush
    // precedes the assignment because flushBatch itself reads some of these mirrors, such as
    // texture2D and boundTexture.
    if (mirrored == wanted) return false;
    flushBatch(c);
    mirrored = wanted;
    return true;
}

Mat4& currentMatrix(LayerContext& c) {
    // The result is a reference into the vertex stage, so whoever writes through it must call
    // matricesChanged afterwards.
    return c.matrixMode == legacy::PROJECTION ? c.stage.projection : c.stage.modelview;
}

void multiplyCurrent(LayerContext& c, const Mat4& m) {
    Mat4& current = currentMatrix(c);
    // The current matrix is the left factor, as in GL. No flush is needed for a matrix change: the
    // batch holds vertices already in clip space, so earlier blocks keep the matrices they were
    // given under.
    current = multiply(current, m);
    matricesChanged(c.stage);
}

void updateSphereMap(LayerContext& c) {
    // Generation needs both the enable and the sphere-map mode, and the show may set them in
    // either order. Both are therefore kept separately and combined again after a change to one of
    // them.
    c.stage.sphereMapS = c.textureGenS && c.textureGenModeS == legacy::SPHERE_MAP;
    c.stage.sphereMapT = c.textureGenT && c.textureGenModeT == legacy::SPHERE_MAP;
}

// Enables or disables a capability; false for one the layer does not offer.
bool setCapability(LayerContext& c, unsigned cap, bool on) {
    switch (cap) {
    // WebGL has no such switch, so nothing is passed on. The flag still ends the batch, because
    // flushBatch reads unit 0's flag to choose the textured or the untextured program.
    case GL_TEXTURE_2D: changes(c, c.texture2D[c.activeUnit], on); return true;
    // Fog, line smoothing and texture generation act in the vertex stage, whose results travel
    // with the vertices, so blocks already in the batch are unaffected and need no flush.
    case legacy::FOG: c.stage.fogEnabled = on; return true;
    case legacy::LINE_SMOOTH: c.stage.lineSmooth = on; return true;
    case legacy::TEXTURE_GEN_S: c.textureGenS = on; updateSphereMap(c); return true;
    case legacy::TEXTURE_GEN_T: c.textureGenT = on; updateSphereMap(c); return true;
    case GL_BLEND:
        if (changes(c, c.blend, on)) on ? glEnable(cap) : glDisable(cap);
        return true;
    case GL_DEPTH_TEST:
        if (changes(c, c.depthTest, on)) on ? glEnable(cap) : glDisable(cap);
        return true;
    case GL_CULL_FACE:
        if (changes(c, c.stage.cullEnabled, on)) on ? glEnable(cap) : glDisable(cap);
        return true;
    case GL_SCISSOR_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
        // These capabilities have no mirror in the layer, so setting one draws the pending batch
        // even when the value stays the same.
        flushBatch(c);
        on ? glEnable(cap) : glDisable(cap);
        return true;
    default: return false;
    }
}

bool isHintMode(unsigned mode) { return mode == GL_FASTEST || mode == GL_NICEST || mode == GL_DONT_CARE; }

// The internal format WebGL stores for an old-style component count or unsized format.
GLenum sizedFormat(int internalFormat) {
    // The numbers 3 and 4 are GL 1.1's component counts. A result of 0 tells vesk_glTexImage2D to
    // hand the format on unchanged.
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
    // The caller has already limited the format to RGB or RGBA and the type to bytes or floats,
    // and has handled null pixels, so the count is 3 or 4 and the source can be read.
    const int sourceComponents = componentsOf(format);
    const int elementBytes = type == GL_FLOAT ? 4 : 1;
    // Each source row is rounded up to the show's unpack alignment. Five RGB byte pixels take 15
    // bytes, giving a row of 16 at alignment 4 but 15 at alignment 1.
    const int sourceRowBytes = (width * sourceComponents * elementBytes + alignment - 1) / alignment * alignment;
    // Output rows are padded to a multiple of four whatever the source used: three RGB pixels take
    // 9 bytes and are stored in 12. The vector starts zeroed, so the padding is defined.
    const int rowBytes = (width * components + 3) / 4 * 4;
    std::vector<uint8_t> out(size_t(rowBytes) * size_t(height), 0);
    const auto* source = static_cast<const uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The loop runs over the stored components, so RGBA kept as RGB simply drops its
            // alpha, and RGB kept as RGBA has no source for k = 3.
            for (int k = 0; k < components; ++k) {
                uint8_t value = 255;  // alpha not given is opaque
                if (k < sourceComponents) {
                    const uint8_t* at = source + size_t(y) * size_t(sourceRowBytes) +
                                        size_t((x * sourceComponents + k) * elementBytes);
                    if (type == GL_FLOAT) {
                        float f;
                        // The bytes are copied into a float rather than read through a cast
                        // pointer, which would depend on the alignment of the caller's data.
                        std::memcpy(&f, at, sizeof f);
                        // The value is clamped before scaling and rounded to nearest: 0.5 gives
                        // 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255. The argument order
                        // of max also turns a NaN into 0.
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

// ---- Immediate mode ---------------------------------------------------------------------------------

void vesk_glBegin(unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (!isPrimitiveMode(mode)) return raiseError(c, GL_INVALID_ENUM);
    // The block is collected by the glVertex calls and becomes primitives only in vesk_glEnd.
    // Clearing it here means nothing from the previous block is carried over, while a refused mode
    // leaves the old state untouched.
    c.stage.inBlock = true;
    c.stage.blockMode = mode;
    c.stage.block.clear();
}

void vesk_glEnd(void) {
    LayerContext& c = layer();
    if (!c.stage.inBlock) return raiseError(c, GL_INVALID_OPERATION);
    c.stage.inBlock = false;
    // The block is turned into batch content under the polygon mode and line width of this moment.
    // Drawing is left to flushBatch, so consecutive blocks with the same state can share one draw.
    assembleBlock(c.stage, c.batch);
}

// GL ignores a vertex given outside glBegin/glEnd.
#define VESK_VERTEX(x, y, z, w)                                             \
    LayerContext& c = layer();                                              \
    if (c.stage.inBlock) addVertex(c.stage, float(x), float(y), float(z), float(w))

// Missing coordinates are filled in as GL does, with z = 0 and w = 1. The macro declares `c`, so
// it can be used once in a function body.
void vesk_glVertex2f(float x, float y) { VESK_VERTEX(x, y, 0, 1); }
void vesk_glVertex2fv(const float* v) { VESK_VERTEX(v[0], v[1], 0, 1); }
void vesk_glVertex2i(int x, int y) { VESK_VERTEX(x, y, 0, 1); }
void vesk_glVertex3f(float x, float y, float z) { VESK_VERTEX(x, y, z, 1); }
void vesk_glVertex3fv(const float* v) { VESK_VERTEX(v[0], v[1], v[2], 1); }
void vesk_glVertex4f(float x, float y, float z, float w) { VESK_VERTEX(x, y, z, w); }
#undef VESK_VERTEX

void vesk_glColor4f(float r, float g, float b, float a) {
    // This only sets the current colour, which later vertices use, so it is allowed inside a block
    // and needs no flush. Values are stored as given, without clamping.
    float* colour = layer().stage.colour;
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}
void vesk_glColor3f(float r, float g, float b) { vesk_glColor4f(r, g, b, 1.0f); }
void vesk_glColor3fv(const float* v) { vesk_glColor4f(v[0], v[1], v[2], 1.0f); }
void vesk_glColor4fv(const float* v) { vesk_glColor4f(v[0], v[1], v[2], v[3]); }
void vesk_glColor3ub(unsigned char r, unsigned char g, unsigned char b) {
    // Bytes are scaled so that 255 becomes exactly 1.0; 51 becomes 0.2. Alpha is not given and is
    // therefore opaque.
    vesk_glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}
void vesk_glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    vesk_glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void vesk_glTexCoord2f(float s, float t) {
    float* texCoord = layer().stage.texCoord;
    texCoord[0] = s;
    texCoord[1] = t;
}
void vesk_glTexCoord2fv(const float* v) { vesk_glTexCoord2f(v[0], v[1]); }

void vesk_glNormal3f(float x, float y, float z) {
    float* normal = layer().stage.normal;
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
}
void vesk_glNormal3fv(const float* v) { vesk_glNormal3f(v[0], v[1], v[2]); }

// ---- Matrices ---------------------------------------------------------------------------------------

void vesk_glMatrixMode(unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // The texture matrix is not carried: refused rather than silently ignored.
    if (mode != legacy::MODELVIEW && mode != legacy::PROJECTION) return raiseError(c, GL_INVALID_ENUM);
    // Only the two accepted modes get this far, which is why currentMatrix and the stack functions
    // can treat everything but PROJECTION as the modelview matrix.
    c.matrixMode = mode;
}

void vesk_glLoadIdentity(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    currentMatrix(c) = identityMatrix();
    matricesChanged(c.stage);
}

void vesk_glLoadMatrixf(const float* m) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // The sixteen values are copied in the order given and handed back in that same order by
    // vesk_glGetFloatv, so the caller must supply all sixteen.
    std::copy(m, m + 16, currentMatrix(c).begin());
    matricesChanged(c.stage);
}

void vesk_glMultMatrixf(const float* m) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    Mat4 factor;
    std::copy(m, m + 16, factor.begin());
    multiplyCurrent(c, factor);
}

void vesk_glPushMatrix(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    std::vector<Mat4>& stack = c.matrixMode == legacy::PROJECTION ? c.projectionStack : c.modelviewStack;
    // The current matrix counts towards the depth but is not in the vector. With a depth of 4,
    // three pushes succeed and the fourth is refused. A push copies the current matrix without
    // changing it, so matricesChanged is not called.
    if (stack.size() + 1 >= kMatrixStackDepth) return raiseError(c, legacy::STACK_OVERFLOW);
    stack.push_back(currentMatrix(c));
}

void vesk_glPopMatrix(void) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    std::vector<Mat4>& stack = c.matrixMode == legacy::PROJECTION ? c.projectionStack : c.modelviewStack;
    // An empty vector means only the current matrix is left. The error leaves it as it was.
    if (stack.empty()) return raiseError(c, legacy::STACK_UNDERFLOW);
    currentMatrix(c) = stack.back();
    stack.pop_back();
    matricesChanged(c.stage);
}

void vesk_glRotatef(float angle, float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, rotationMatrix(angle, x, y, z));
}
void vesk_glTranslatef(float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, translationMatrix(x, y, z));
}
void vesk_glScalef(float x, float y, float z) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c)) multiplyCurrent(c, scaleMatrix(x, y, z));
}

void vesk_glOrtho(double left, double right, double bottom, double top, double zNear, double zFar) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Equal planes would make the projection divide by zero. Negative near and far values are
    // allowed here, unlike in vesk_glFrustum, whose perspective needs both planes in front of the
    // eye.
    if (left == right || bottom == top || zNear == zFar) return raiseError(c, GL_INVALID_VALUE);
    multiplyCurrent(c, orthoMatrix(left, right, bottom, top, zNear, zFar));
}

void vesk_glFrustum(double left, double right, double bottom, double top, double zNear, double zFar) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (zNear <= 0 || zFar <= 0 || left == right || bottom == top || zNear == zFar)
        return raiseError(c, GL_INVALID_VALUE);
    multiplyCurrent(c, frustumMatrix(left, right, bottom, top, zNear, zFar));
}

// ---- State ------------------------------------------------------------------------------------------

void vesk_glEnable(unsigned cap) {
    LayerContext& c = layer();
    // The order of the tests matters: inside a block setCapability is not reached, so neither the
    // state nor a second error is touched.
    if (!refusedInsideBlock(c) && !setCapability(c, cap, true)) raiseError(c, GL_INVALID_ENUM);
}

void vesk_glDisable(unsigned cap) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c) && !setCapability(c, cap, false)) raiseError(c, GL_INVALID_ENUM);
}

unsigned char vesk_glIsEnabled(unsigned cap) {
    LayerContext& c = layer();
    switch (cap) {
    // The answers come from the layer's mirrors, so no flush is needed. Texturing is kept per unit
    // and is answered for the active one. The capabilities without a mirror are asked of WebGL.
    case GL_TEXTURE_2D: return c.texture2D[c.activeUnit];
    case legacy::FOG: return c.stage.fogEnabled;
    case legacy::LINE_SMOOTH: return c.stage.lineSmooth;
    case legacy::TEXTURE_GEN_S: return c.textureGenS;
    case legacy::TEXTURE_GEN_T: return c.textureGenT;
    case GL_BLEND: return c.blend;
    case GL_DEPTH_TEST: return c.depthTest;
    case GL_CULL_FACE: return c.stage.cullEnabled;
    case GL_SCISSOR_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL: return glIsEnabled(cap);
    default: raiseError(c, GL_INVALID_ENUM); return 0;
    }
}

void vesk_glBlendFunc(unsigned sfactor, unsigned dfactor) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Both factors are compared together, so a change of either or both draws the pending batch
    // once. Calling `changes` for each would first set one factor alone.
    if (c.blendSource == sfactor && c.blendDestination == dfactor) return;
    flushBatch(c);
    c.blendSource = sfactor;
    c.blendDestination = dfactor;
    glBlendFunc(sfactor, dfactor);
}

void vesk_glDepthMask(unsigned char flag) {
    LayerContext& c = layer();
    // The flag is reduced to a bool before the comparison, so 1 and 2 count as the same value and
    // do not split a batch.
    if (!refusedInsideBlock(c) && changes(c, c.depthMask, flag != 0)) glDepthMask(flag);
}

void vesk_glDepthFunc(unsigned func) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c) && changes(c, c.depthFunc, func)) glDepthFunc(func);
}

void vesk_glColorMask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    const bool wanted[4] = {r != 0, g != 0, b != 0, a != 0};
    if (std::equal(wanted, wanted + 4, c.colourMask)) return;
    flushBatch(c);
    std::copy(wanted, wanted + 4, c.colourMask);
    glColorMask(r, g, b, a);
}

void vesk_glCullFace(unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // The mode is checked before `changes`, so a refused value neither draws the batch nor enters
    // the mirror, which has to agree with WebGL's own state.
    if (mode != GL_FRONT && mode != GL_BACK && mode != GL_FRONT_AND_BACK) return raiseError(c, GL_INVALID_ENUM);
    if (changes(c, c.stage.cullFace, mode)) glCullFace(mode);
}

void vesk_glFrontFace(unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (mode != GL_CW && mode != GL_CCW) return raiseError(c, GL_INVALID_ENUM);
    if (changes(c, c.stage.frontFace, mode)) glFrontFace(mode);
}

// Polygon mode and line width shape the primitives a block becomes; they apply when the block ends,
// so changing them does not end the batch by itself.
void vesk_glPolygonMode(unsigned face, unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (mode != legacy::POINT && mode != legacy::LINE && mode != legacy::FILL) return raiseError(c, GL_INVALID_ENUM);
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return raiseError(c, GL_INVALID_ENUM);
    // GL_FRONT_AND_BACK passes both tests and sets both sides; GL_FRONT passes only this one and
    // GL_BACK only the next.
    if (face != GL_BACK) c.stage.polygonModeFront = mode;
    if (face != GL_FRONT) c.stage.polygonModeBack = mode;
}

void vesk_glLineWidth(float width) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Written as a negation so that a NaN, for which every comparison is false, is refused along
    // with zero and negative widths.
    if (!(width > 0.0f)) return raiseError(c, GL_INVALID_VALUE);
    c.stage.lineWidth = width;
}

// Hints are accepted and, as GL allows, change nothing: the layer always works one way.
void vesk_glHint(unsigned target, unsigned mode) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (!isHintMode(mode)) return raiseError(c, GL_INVALID_ENUM);
    switch (target) {
    case legacy::PERSPECTIVE_CORRECTION_HINT:
    case legacy::POINT_SMOOTH_HINT:
    case legacy::LINE_SMOOTH_HINT:
    case legacy::POLYGON_SMOOTH_HINT:
    case legacy::FOG_HINT: return;
    // These two hints exist in WebGL too, so they are passed on; the others name GL 1.1 features
    // and stop here.
    case GL_GENERATE_MIPMAP_HINT:
    case GL_FRAGMENT_SHADER_DERIVATIVE_HINT: glHint(target, mode); return;
    default: raiseError(c, GL_INVALID_ENUM);
    }
}

void vesk_glFogf(unsigned pname, float param) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    VertexStage& s = c.stage;
    switch (pname) {
    case legacy::FOG_MODE: {
        // GL passes the mode as a float. The enum values are small enough for a float to hold
        // exactly, so the conversion back loses nothing.
        const unsigned mode = unsigned(param);
        if (mode != GL_LINEAR && mode != legacy::EXP && mode != legacy::EXP2) return raiseError(c, GL_INVALID_ENUM);
        s.fogMode = mode;
        return;
    }
    case legacy::FOG_DENSITY:
        if (param < 0.0f) return raiseError(c, GL_INVALID_VALUE);
        s.fogDensity = param;
        return;
    case legacy::FOG_START: s.fogStart = param; return;
    case legacy::FOG_END: s.fogEnd = param; return;
    default: raiseError(c, GL_INVALID_ENUM);
    }
}

void vesk_glFogi(unsigned pname, int param) { vesk_glFogf(pname, float(param)); }

void vesk_glFogfv(unsigned pname, const float* params) {
    LayerContext& c = layer();
    // Only the colour has four values. For the other names just params[0] is read, so a caller may
    // pass a pointer to a single float.
    if (pname != legacy::FOG_COLOR) return vesk_glFogf(pname, params[0]);
    if (refusedInsideBlock(c)) return;
    float colour[4];
    // The clamp to 0..1 also keeps the colour away from the -1 that marks a fixed program whose
    // fog colour was never set.
    for (int i = 0; i < 4; ++i) colour[i] = std::min(1.0f, std::max(0.0f, params[i]));
    if (std::equal(colour, colour + 4, c.fogColour)) return;
    // The fog colour is a uniform that flushBatch sets at the draw, so waiting blocks must be
    // drawn with the old one. The other fog settings need no flush, since their effect is carried
    // by each vertex.
    flushBatch(c);
    std::copy(colour, colour + 4, c.fogColour);
}

// Only the sphere map is generated; the other modes are refused rather than ignored.
void vesk_glTexGeni(unsigned coord, unsigned pname, int param) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if ((coord != legacy::S && coord != legacy::T) || pname != legacy::TEXTURE_GEN_MODE ||
        unsigned(param) != legacy::SPHERE_MAP)
        return raiseError(c, GL_INVALID_ENUM);
    (coord == legacy::S ? c.textureGenModeS : c.textureGenModeT) = unsigned(param);
    updateSphereMap(c);
}

// ---- Framebuffer --------------------------------------------------------------------------------------

void vesk_glClear(unsigned mask) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Blocks given before the clear must reach WebGL before it; left waiting, they would appear on
    // top of the cleared picture.
    flushBatch(c);
    glClear(mask);
}

void vesk_glClearColor(float r, float g, float b, float a) {
    // The clear colour matters only to glClear, not to a draw, so the batch can keep waiting.
    if (!refusedInsideBlock(layer())) glClearColor(r, g, b, a);
}

void vesk_glClearDepth(double depth) {
    if (!refusedInsideBlock(layer())) glClearDepthf(float(depth));
}

void vesk_glViewport(int x, int y, int width, int height) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (width < 0 || height < 0) return raiseError(c, GL_INVALID_VALUE);
    // The viewport has its mirror in the vertex stage. useFeedbackCopy also takes its copy size
    // from it when the target texture has no recorded size.
    int* v = c.stage.viewport;
    if (v[0] == x && v[1] == y && v[2] == width && v[3] == height) return;
    flushBatch(c);
    v[0] = x;
    v[1] = y;
    v[2] = width;
    v[3] = height;
    glViewport(x, y, width, height);
}

void vesk_glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // The pixels read must include the blocks still waiting.
    flushBatch(c);
    glReadPixels(x, y, width, height, format, type, pixels);
}

// ---- Textures -----------------------------------------------------------------------------------------

void vesk_glGenTextures(int n, unsigned* textures) { glGenTextures(n, textures); }

void vesk_glDeleteTextures(int n, const unsigned* textures) {
    LayerContext& c = layer();
    // Waiting blocks may sample one of these textures, so they are drawn before the deletion.
    flushBatch(c);
    for (int i = 0; i < n; ++i)
        for (unsigned& bound : c.boundTexture)
            if (bound == textures[i]) bound = 0;
    glDeleteTextures(n, textures);
}

void vesk_glBindTexture(unsigned target, unsigned texture) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Only 2D bindings are mirrored, so other targets are passed straight on.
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
    // The base size is kept for useFeedbackCopy, which needs the dimensions of a texture that is
    // being drawn into. Smaller levels must not overwrite it.
    if (target == GL_TEXTURE_2D && level == 0) c.textureSizes[c.boundTexture[c.activeUnit]] = {width, height};
    const GLenum sized = sizedFormat(internalFormat);
    if (sized == 0 || border != 0) {
        // Not a layout the show uses: handed on as it is, WebGL reports what it refuses.
        glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        return;
    }
    const GLenum storedFormat = sized == GL_RGB8 ? GL_RGB : GL_RGBA;
    // With no pixels this only allocates storage, so the caller's format and type do not matter
    // and the matching pair is used. Matching byte data is uploaded directly, with the show's own
    // unpack alignment still in force.
    if (pixels == nullptr || (format == storedFormat && type == GL_UNSIGNED_BYTE)) {
        glTexImage2D(target, level, GLint(sized), width, height, 0, storedFormat, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    if (componentsOf(format) == 0 || (type != GL_UNSIGNED_BYTE && type != GL_FLOAT))
        return raiseError(c, GL_INVALID_ENUM);
    const int components = storedFormat == GL_RGB ? 3 : 4;
    const std::vector<uint8_t> converted =
        convertPixels(pixels, width, height, format, type, components, c.unpackAlignment);
    // convertPixels pads its rows to four bytes, so WebGL must read them that way. The show's
    // alignment is put back after the upload, because its later uploads rely on it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, level, GLint(sized), width, height, 0, storedFormat, GL_UNSIGNED_BYTE, converted.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, c.unpackAlignment);
}

void vesk_glTexParameteri(unsigned target, unsigned pname, int param) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Filters and wrapping are not mirrored, so each call draws the pending batch first; its
    // blocks would otherwise be sampled with the new setting.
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
    // The alignment is remembered because convertPixels reads the show's rows with it and
    // vesk_glTexImage2D restores it after a converted upload. Pending vertices do not depend on
    // it, so there is no flush.
    if (pname == GL_UNPACK_ALIGNMENT) c.unpackAlignment = param;
    glPixelStorei(pname, param);
}

// ---- Queries ------------------------------------------------------------------------------------------

void vesk_glGetFloatv(unsigned pname, float* params) {
    LayerContext& c = layer();
    const VertexStage& s = c.stage;
    switch (pname) {
    case legacy::MODELVIEW_MATRIX: std::copy(s.modelview.begin(), s.modelview.end(), params); return;
    case legacy::PROJECTION_MATRIX: std::copy(s.projection.begin(), s.projection.end(), params); return;
    case legacy::CURRENT_COLOR: std::copy(s.colour, s.colour + 4, params); return;
    // The layer keeps only s and t, while the query returns four values, so the rest take GL's
    // defaults of 0 and 1.
    case legacy::CURRENT_TEXTURE_COORDS:
        params[0] = s.texCoord[0];
        params[1] = s.texCoord[1];
        params[2] = 0.0f;
        params[3] = 1.0f;
        return;
    case legacy::CURRENT_NORMAL: std::copy(s.normal, s.normal + 3, params); return;
    case GL_LINE_WIDTH: params[0] = s.lineWidth; return;
    case legacy::FOG_COLOR: std::copy(c.fogColour, c.fogColour + 4, params); return;
    default: glGetFloatv(pname, params);
    }
}

void vesk_glGetIntegerv(unsigned pname, int* params) {
    LayerContext& c = layer();
    switch (pname) {
    case legacy::MATRIX_MODE: params[0] = int(c.matrixMode); return;
    // The current matrix counts as one level, so an empty vector reports a depth of 1, as GL does.
    case legacy::MODELVIEW_STACK_DEPTH: params[0] = int(c.modelviewStack.size() + 1); return;
    case legacy::PROJECTION_STACK_DEPTH: params[0] = int(c.projectionStack.size() + 1); return;
    case legacy::POLYGON_MODE:
        params[0] = int(c.stage.polygonModeFront);
        params[1] = int(c.stage.polygonModeBack);
        return;
    case GL_VIEWPORT: std::copy(c.stage.viewport, c.stage.viewport + 4, params); return;
    default: glGetIntegerv(pname, params);
    }
}

// The layer's own errors come first; WebGL's are passed through after them.
unsigned vesk_glGetError(void) {
    LayerContext& c = layer();
    // One error is held at a time and reading it clears it. If WebGL has an error as well, the
    // next call returns that one, so a caller that wants them all repeats until it gets 0.
    if (c.pendingError != 0) {
        const unsigned error = c.pendingError;
        c.pendingError = 0;
        return error;
    }
    return glGetError();
}

void vesk_glFlush(void) {
    // WebGL knows nothing of blocks still in the batch, so they are handed over first; glFlush
    // alone would leave them out.
    flushBatch(layer());
    glFlush();
}

void vesk_glFinish(void) {
    flushBatch(layer());
    glFinish();
}

}  // extern "C"
