// The layer's one state record: the vertex stage, the pending batch, the matrix stacks and the WebGL
// objects and state it mirrors. Like a driver's context it is global to the process: the GL entry
// points take no context argument.
#pragma once

#include "platform/web/gl/fixed_program.h"
#include "platform/web/gl/vertex_stage.h"

#include <unordered_map>
#include <vector>

namespace vesk::webgl {

constexpr int kTextureUnits = 8;
constexpr size_t kMatrixStackDepth = 32;

struct LayerContext {
    VertexStage stage;
    Batch batch;
    std::vector<Mat4> modelviewStack;   // saved levels; the top lives in stage.modelview
    std::vector<Mat4> projectionStack;  // saved levels; the top lives in stage.projection
    unsigned matrixMode = 0x1700;       // GL_MODELVIEW
    unsigned pendingError = 0;          // the first error the layer raised since glGetError last ran

    // Texture coordinate generation as set; stage.sphereMapS/T say whether it applies.
    bool textureGenS = false, textureGenT = false;
    unsigned textureGenModeS = 0x2400, textureGenModeT = 0x2400;  // GL_EYE_LINEAR

    // WebGL objects: the fixed path's two programs, and the buffers a batch is drawn from (their sizes
    // in bytes, grown when a batch needs more, so that a draw uploads only the range it uses).
    bool attached = false;
    FixedProgram fixedPrograms[2];  // [0] untextured, [1] textured
    unsigned vertexBuffer = 0, indexBuffer = 0, vertexArray = 0;
    size_t vertexBufferBytes = 0, indexBufferBytes = 0;
    unsigned programInUse = 0;  // the WebGL program bound now

    // State mirrored so that repeating a value does not split the batch.
    unsigned userProgram = 0;  // the show's program in use, 0 for the fixed path
    unsigned activeUnit = 0;
    bool texture2D[kTextureUnits] = {};
    unsigned boundTexture[kTextureUnits] = {};
    bool blend = false, depthTest = false;
    unsigned blendSource = 1, blendDestination = 0;  // GL_ONE, GL_ZERO
    bool depthMask = true;
    unsigned depthFunc = 0x0201;  // GL_LESS
    bool colourMask[4] = {true, true, true, true};
    float fogColour[4] = {0, 0, 0, 0};
    int unpackAlignment = 4;

    // The texture the bound framebuffer draws into (0 for the canvas), and what sampling it needs.
    unsigned boundFramebuffer = 0;
    unsigned drawTarget = 0;
    std::unordered_map<unsigned, unsigned> framebufferColour;  // framebuffer -> its colour texture
    std::unordered_map<unsigned, std::pair<int, int>> textureSizes;  // texture -> level 0 size
    unsigned feedbackCopy = 0;  // the picture of the target as it was before a draw that samples it
    int feedbackCopySize[2] = {0, 0};

    unsigned drawCount = 0;
    std::unordered_map<unsigned, unsigned> shaderTypes;    // shader name -> GL_VERTEX_SHADER / GL_FRAGMENT_SHADER
    std::unordered_map<unsigned, bool> programLinked;
};

// The one context, global to the process like a driver's. Reached through layer() on every call.
extern LayerContext currentLayer;
inline LayerContext& layer() { return currentLayer; }

// Draws the pending batch with the state now in force (draw_batch.cpp).
void flushBatch(LayerContext& c);

// Creates the vertex array and the buffers batches are drawn from, and the batch's flush hook.
void createBatchBuffers(LayerContext& c);

// Applies a change of mirrored WebGL state: the pending batch is drawn under the old value first.
// False when `wanted` is the value in force, which keeps the batch whole.
template <typename T>
bool changes(LayerContext& c, T& mirrored, T wanted) {
    if (mirrored == wanted) return false;
    flushBatch(c);
    mirrored = wanted;
    return true;
}

// Records `error` for glGetError unless an earlier one is still unread.
void raiseError(LayerContext& c, unsigned error);

// GL forbids most calls between glBegin and glEnd: true (and GL_INVALID_OPERATION raised) inside a block.
bool refusedInsideBlock(LayerContext& c);

}  // namespace vesk::webgl
