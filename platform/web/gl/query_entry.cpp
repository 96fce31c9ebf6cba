// What the show reads back: matrices, current attributes and other state (from the layer where it keeps
// them, else from WebGL), errors, pixels, and the flush and finish that wait for drawing.
#include "platform/web/gl/entry_points.h"
#include "platform/web/gl/layer_context.h"
#include "platform/web/gl/legacy_enums.h"

#include <GLES3/gl3.h>

#include <algorithm>

using namespace vesk::webgl;

extern "C" {

// Answers the show's queries from two places: values the layer keeps are copied out of it, and
// other names go on to WebGL. The pixel read, the flush and the finish first hand over the pending
// batch with flushBatch, because GL has not yet been given those vertices. The state getters
// neither flush nor check for an open block.
void vesk_glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    LayerContext& c = layer();
    if (refusedInsideBlock(c)) return;
    flushBatch(c);
    glReadPixels(x, y, width, height, format, type, pixels);
}

void vesk_glGetFloatv(unsigned pname, float* params) {
    LayerContext& c = layer();
    const VertexStage& s = c.stage;
    switch (pname) {
    case legacy::MODELVIEW_MATRIX: std::copy(s.modelview.begin(), s.modelview.end(), params); return;
    case legacy::PROJECTION_MATRIX: std::copy(s.projection.begin(), s.projection.end(), params); return;
    case legacy::CURRENT_COLOR: std::copy(s.colour, s.colour + 4, params); return;
    case legacy::CURRENT_TEXTURE_COORDS:
        params[0] = s.attributes.texCoord[0];
        params[1] = s.attributes.texCoord[1];
        // Only two texture coordinates are kept, so the third and fourth are filled in with GL's
        // defaults.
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
    // The vector holds only the saved matrices, so one is added for the current one: with nothing
    // pushed the depth is 1.
    case legacy::MODELVIEW_STACK_DEPTH: params[0] = int(c.modelviewStack.size() + 1); return;
    case legacy::PROJECTION_STACK_DEPTH: params[0] = int(c.projectionStack.size() + 1); return;
    case legacy::POLYGON_MODE:
        // Two values are written, front then back, so params needs room for both.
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
    if (c.pendingError != 0) {
        const unsigned error = c.pendingError;
        // Reading an error clears it, so the next call can reach WebGL's own.
        c.pendingError = 0;
        return error;
    }
    return glGetError();
}

void vesk_glFlush(void) {
    flushBatch(layer());
    glFlush();
}

void vesk_glFinish(void) {
    flushBatch(layer());
    glFinish();
}

}  // extern "C"
