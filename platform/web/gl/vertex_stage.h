// The fixed-function vertex stage on the CPU: the current colour, texture coordinate and normal carried to
// every later vertex, each vertex transformed to clip space when it is given (so blocks drawn under
// different matrices still share one draw), sphere-map texture coordinates and fog factors computed there,
// and each glBegin/glEnd block turned into the triangles, lines or points WebGL draws.
#pragma once

#include "platform/web/gl/matrix.h"

#include <vector>

namespace vesk::webgl {

enum class DrawKind { Triangles, Lines, Points };

// One vertex as the layer's programs read it: clip position, colour, texture coordinate, fog factor
// (1 = no fog) and, for smoothed lines, the distance from the line's centre in pixels with the distance
// at which coverage reaches zero (0 and 1 everywhere else, which gives full coverage).
struct BatchVertex {
    float position[4];
    float colour[4];
    float texCoord[2];
    float fog;
    float edge;
    float edgeRange;
};
static_assert(sizeof(BatchVertex) == 13 * sizeof(float), "the vertex buffer layout is 13 packed floats");

// Vertices waiting to be drawn with the same state. Switching to another primitive kind calls the hook,
// which draws what is pending first, so the order of primitives is kept.
struct Batch {
    DrawKind kind = DrawKind::Triangles;
    std::vector<BatchVertex> vertices;
    void (*flushHook)(void* target) = nullptr;
    void* flushTarget = nullptr;

    void use(DrawKind wanted) {
        if (wanted == kind) return;
        if (!vertices.empty() && flushHook) flushHook(flushTarget);
        kind = wanted;
    }
};

struct VertexStage {
    // Carried to every later vertex.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};

    // The tops of the two matrix stacks; matricesChanged() keeps the derived ones in step.
    Mat4 modelview = identityMatrix();
    Mat4 projection = identityMatrix();
    Mat4 modelviewProjection = identityMatrix();
    std::array<float, 9> normalTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool normalTransformValid = true;

    bool sphereMapS = false;  // GL_TEXTURE_GEN_S enabled with the sphere-map mode
    bool sphereMapT = false;
    bool fogEnabled = false;
    unsigned fogMode = 0x0800;  // GL_EXP, the GL default
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    float fogDensity = 1.0f;

    bool lineSmooth = false;
    float lineWidth = 1.0f;
    unsigned polygonModeFront = 0x1B02;  // GL_FILL
    unsigned polygonModeBack = 0x1B02;
    bool cullEnabled = false;
    unsigned cullFace = 0x0405;  // GL_BACK
    unsigned frontFace = 0x0901;  // GL_CCW
    int viewport[4] = {0, 0, 1, 1};

    // The block between glBegin and glEnd.
    bool inBlock = false;
    unsigned blockMode = 0;
    std::vector<BatchVertex> block;
};

// Recomputes the combined matrix after either stack top changed.
void matricesChanged(VertexStage& stage);

// Transforms one vertex with the current attributes and appends it to the open block.
void addVertex(VertexStage& stage, float x, float y, float z, float w);

// Turns the finished block into primitives appended to the batch, in the order they were given.
// Returns false for a primitive mode the layer does not know.
bool assembleBlock(VertexStage& stage, Batch& batch);

// Whether `mode` is one of the ten glBegin modes.
bool isPrimitiveMode(unsigned mode);

}  // namespace vesk::webgl
