// Enables, blending, depth, culling, colour mask, polygon mode, line width, hints, fog, texture
// coordinate generation, clearing and the viewport. State WebGL also has is passed on after the pending
// batch is drawn (and only when it changes, so that repeating a value keeps blocks in one draw); state
// WebGL lacks lives in the layer.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/legacy_enums.h"

#include <GLES3/gl3.h>

#include <algorithm>

using namespace vesk::webgl;

namespace {

// Tracks the GL state the show sets and decides when a change has to reach WebGL. Vertices are
// batched, so state that applies to a whole draw may change only after the pending batch is drawn
// with the old value: single values go through changes, while groups of values are compared by
// hand and followed by flushBatch. Setters give up first if refusedInsideBlock says so, then check
// their arguments before storing. The sphere map flags of the vertex stage are derived from the
// generation switches and modes kept in the layer.
void updateSphereMap(LayerContext& c) {
    c.stage.sphereMapS = c.textureGenS && c.textureGenModeS == legacy::SPHERE_MAP;
    c.stage.sphereMapT = c.textureGenT && c.textureGenModeT == legacy::SPHERE_MAP;
}

// Enables or disables a capability; false for one the layer does not offer.
bool setCapability(LayerContext& c, unsigned cap, bool on) {
    switch (cap) {
    // The result is ignored because WebGL has no such capability to switch; the flag is kept per
    // texture unit.
    case GL_TEXTURE_2D: changes(c, c.texture2D[c.activeUnit], on); return true;
    case legacy::FOG: c.stage.fogEnabled = on; return true;
    case legacy::LINE_SMOOTH: c.stage.lineSmooth = on; return true;
    // The stage's flag is true only when generation is on and its mode is the sphere map, so it is
    // worked out again after either changes.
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
        // The layer keeps no copy of these three, so it can't tell a repeat from a change and
        // flushes each time; vesk_glIsEnabled asks WebGL for them.
        flushBatch(c);
        on ? glEnable(cap) : glDisable(cap);
        return true;
    default: return false;
    }
}

bool isHintMode(unsigned mode) { return mode == GL_FASTEST || mode == GL_NICEST || mode == GL_DONT_CARE; }

}  // namespace

extern "C" {

void vesk_glEnable(unsigned cap) {
    LayerContext& c = layer();
    // The order of the tests matters: a call refused inside a block does not reach setCapability,
    // and so does not raise GL_INVALID_ENUM here.
    if (!refusedInsideBlock(c) && !setCapability(c, cap, true)) raiseError(c, GL_INVALID_ENUM);
}

void vesk_glDisable(unsigned cap) {
    LayerContext& c = layer();
    if (!refusedInsideBlock(c) && !setCapability(c, cap, false)) raiseError(c, GL_INVALID_ENUM);
}

unsigned char vesk_glIsEnabled(unsigned cap) {
    LayerContext& c = layer();
    switch (cap) {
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
    // The two factors form one state: they are compared as a pair, so a change of both costs one
    // flush.
    if (c.blendSource == sfactor && c.blendDestination == dfactor) return;
    flushBatch(c);
    c.blendSource = sfactor;
    c.blendDestination = dfactor;
    glBlendFunc(sfactor, dfactor);
}

void vesk_glDepthMask(unsigned char flag) {
    LayerContext& c = layer();
    // The flag is reduced to true or false before the comparison, so 1 followed by 255 counts as
    // no change.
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
    // Tested by exclusion so that GL_FRONT_AND_BACK passes both lines and sets both sides, while
    // GL_FRONT skips the second.
    if (face != GL_BACK) c.stage.polygonModeFront = mode;
    if (face != GL_FRONT) c.stage.polygonModeBack = mode;
}

void vesk_glLineWidth(float width) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Written as a negation so that NaN, which is not greater than anything, is refused along with
    // zero and negative widths.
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
    // Unlike the hints above, these two exist in OpenGL ES 3, so they are passed on.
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
        // The mode arrives as a float, from vesk_glFogi too. The accepted enum values are small
        // whole numbers that float holds exactly, so EXP, 2048, survives the round trip.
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
    // The other names take a single value, the first element, and leave the block check to
    // vesk_glFogf.
    if (pname != legacy::FOG_COLOR) return vesk_glFogf(pname, params[0]);
    if (refusedInsideBlock(c)) return;
    float colour[4];
    for (int i = 0; i < 4; ++i) colour[i] = std::min(1.0f, std::max(0.0f, params[i]));
    // Compared after clamping, so a red of 1.5 following 1.0 is no change and does not end the
    // batch.
    if (std::equal(colour, colour + 4, c.fogColour)) return;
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

// ---- Clearing and the viewport ----

void vesk_glClear(unsigned mask) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    // Vertices still waiting were given before the clear, so they must be drawn before it;
    // otherwise they would appear on top of the cleared buffer.
    flushBatch(c);
    glClear(mask);
}

void vesk_glClearColor(float r, float g, float b, float a) {
    // No flush is needed: the colour matters only to glClear, and vesk_glClear draws the batch
    // itself.
    if (!refusedInsideBlock(layer())) glClearColor(r, g, b, a);
}

void vesk_glClearDepth(double depth) {
    if (!refusedInsideBlock(layer())) glClearDepthf(float(depth));
}

void vesk_glViewport(int x, int y, int width, int height) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    if (width < 0 || height < 0) return raiseError(c, GL_INVALID_VALUE);
    int* v = c.stage.viewport;
    if (v[0] == x && v[1] == y && v[2] == width && v[3] == height) return;
    flushBatch(c);
    // The stage's copy also answers GL_VIEWPORT in vesk_glGetIntegerv, so it has to be updated
    // together with WebGL's.
    v[0] = x;
    v[1] = y;
    v[2] = width;
    v[3] = height;
    glViewport(x, y, width, height);
}

}  // extern "C"
