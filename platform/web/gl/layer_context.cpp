// The layer's context: its one instance, errors, the check against calls inside glBegin/glEnd, and
// attaching to a WebGL 2 context.
#include "platform/web/gl/layer_context.h"

#include "platform/web/gl/web_gl.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>

namespace vesk::webgl {

LayerContext currentLayer;

void raiseError(LayerContext& c, unsigned error) {
    if (c.pendingError == 0) c.pendingError = error;
}

// A caller must return at once on true, since the error is already recorded.
bool refusedInsideBlock(LayerContext& c) {
    if (!c.stage.inBlock) return false;
    raiseError(c, GL_INVALID_OPERATION);
    return true;
}

bool attachContext(int width, int height, std::string* missing) {
    LayerContext& c = layer();
    // Back to defaults first, so no object name or mirrored value of an earlier context survives;
    // the viewport size has to be set after this.
    c = LayerContext{};
    c.stage.viewport[2] = width;
    c.stage.viewport[3] = height;

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strstr(version, "OpenGL ES 3") == nullptr) {
        if (missing) *missing = "WebGL 2";
        return false;
    }
    if (!buildFixedPrograms(c.fixedPrograms)) {
        if (missing) *missing = "the fixed-function shader program";
        return false;
    }
    // No program is bound here, so this relies on buildFixedPrograms leaving the textured one in
    // use.
    c.programInUse = c.fixedPrograms[1].program;
    createBatchBuffers(c);
    glViewport(0, 0, width, height);
    // Set last: after either failure above, attached keeps the false it got from the reset.
    c.attached = true;
    return true;
}

void flush() { flushBatch(layer()); }

unsigned drawCallCount() { return layer().drawCount; }

}  // namespace vesk::webgl
