// The fixed-function vertex stage on the CPU: the current colour, texture coordinate and normal carried to
// every later vertex, each vertex transformed to clip space when it is given (so blocks drawn under
// different matrices still share one draw), sphere-map texture coordinates and fog factors computed there,
// and each glBegin/glEnd block turned into the triangles, lines or points WebGL draws.
#pragma once

#include "platform/web/gl/growing_array.h"
#include "platform/web/gl/matrix.h"

#include <cstddef>
#include <cstdint>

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

// Everything of a vertex but its position, in BatchVertex's order: what a vertex takes from the current
// attributes, copied whole.
struct VertexAttributes {
    float colour[4];
    float texCoord[2];
    float fog;
    float edge;
    float edgeRange;
};
static_assert(sizeof(VertexAttributes) == sizeof(BatchVertex) - offsetof(BatchVertex, colour),
              "the attributes are the vertex after its position");

// Primitives waiting to be drawn with the same state: the vertices as given, and the triangles, lines
// or points made of them as indices (a quad is four vertices and six indices). The vertices of the
// open glBegin/glEnd block go straight in, from blockStart on. Switching to another primitive kind
// calls the hook, which draws what is pending first, so the order of primitives is kept.
struct Batch {
    DrawKind kind = DrawKind::Triangles;
    GrowingArray<BatchVertex> vertices;
    GrowingArray<uint32_t> indices;
    size_t blockStart = 0;  // the open block's first vertex; vertices.size() when no block is open
    void (*flushHook)(void* target) = nullptr;
    void* flushTarget = nullptr;

    void use(DrawKind wanted) {
        if (wanted == kind) return;
        if (!indices.empty() && flushHook) flushHook(flushTarget);
        kind = wanted;
    }
    // After the pending primitives are drawn: they are gone, the open block's vertices stay.
    void drawn() {
        indices.clear();
        vertices.dropFront(blockStart);
        blockStart = 0;
    }
};

struct VertexStage {
    // Carried to every later vertex: the colour as given (what GL_CURRENT_COLOR reads) and, in
    // `attributes`, clamped as the vertex takes it, with the texture coordinate.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    VertexAttributes attributes = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, 0.0f, 1.0f};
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

    // The block between glBegin and glEnd (its vertices are in the batch, from blockStart on).
    bool inBlock = false;
    unsigned blockMode = 0;
};

// Recomputes the combined matrix after either stack top changed.
void matricesChanged(VertexStage& stage);

// Sets the current colour (glColor*) and texture coordinate (glTexCoord*).
void setColour(VertexStage& stage, float r, float g, float b, float a);
void setTexCoord(VertexStage& stage, float s, float t);

// Opens a block of `mode` (glBegin): its vertices follow the batch's pending ones.
void beginBlock(VertexStage& stage, Batch& batch, unsigned mode);

// Transforms one vertex with the current attributes and appends it to the open block.
void addVertex(VertexStage& stage, Batch& batch, float x, float y, float z, float w);

// Closes the block (glEnd): turns it into primitives of the batch, in the order they were given.
// Returns false for a primitive mode the layer does not know.
bool assembleBlock(VertexStage& stage, Batch& batch);

// Whether `mode` is one of the ten glBegin modes.
bool isPrimitiveMode(unsigned mode);

}  // namespace vesk::webgl
