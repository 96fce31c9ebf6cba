// Drawing a batch: the vertices and indices uploaded into buffers that grow as needed (only the range
// in use is sent), the fixed program or the show's own, and one WebGL draw for every run of blocks that
// share all state.
#include "platform/web/gl/layer_context.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace vesk::webgl {
namespace {

// A draw that samples the texture it draws into (the cards and discs texture themselves with the scene
// picture while drawing over it) is a feedback loop WebGL refuses outright, where GL 1.1 reads the
// picture as it stood. The layer samples a copy of the target taken just before the draw instead.
// Returns the texture units switched to the copy.
unsigned useFeedbackCopy(LayerContext& c) {
    if (c.drawTarget == 0) return 0;
    const int sampledUnits = c.userProgram != 0 ? 2 : (c.texture2D[0] ? 1 : 0);
    unsigned switched = 0;
    for (int unit = 0; unit < sampledUnits; ++unit)
        if (c.boundTexture[unit] == c.drawTarget) switched |= 1u << unit;
    if (switched == 0) return 0;

    int width = c.stage.viewport[2], height = c.stage.viewport[3];
    const auto size = c.textureSizes.find(c.drawTarget);
    if (size != c.textureSizes.end()) std::tie(width, height) = size->second;
    const int firstUnit = (switched & 1u) ? 0 : 1;
    glActiveTexture(GL_TEXTURE0 + GLenum(firstUnit));
    GLint magFilter = GL_LINEAR, wrapS = GL_CLAMP_TO_EDGE, wrapT = GL_CLAMP_TO_EDGE;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    if (c.feedbackCopy == 0) glGenTextures(1, &c.feedbackCopy);
    glBindTexture(GL_TEXTURE_2D, c.feedbackCopy);
    if (c.feedbackCopySize[0] != width || c.feedbackCopySize[1] != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        c.feedbackCopySize[0] = width;
        c.feedbackCopySize[1] = height;
    }
    // The copy has one level: its minification filter is the magnification one, without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    if (switched == 3u) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, c.feedbackCopy);
    }
    glActiveTexture(GL_TEXTURE0 + c.activeUnit);
    return switched;
}

void restoreAfterFeedbackCopy(LayerContext& c, unsigned switched) {
    for (unsigned unit = 0; unit < 2; ++unit) {
        if (!(switched & (1u << unit))) continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, c.boundTexture[unit]);
    }
    glActiveTexture(GL_TEXTURE0 + c.activeUnit);
}

GLenum drawMode(DrawKind kind) {
    switch (kind) {
    case DrawKind::Lines: return GL_LINES;
    case DrawKind::Points: return GL_POINTS;
    default: return GL_TRIANGLES;
    }
}

// Sends `bytes` of `data` to the buffer bound at `target`, growing its store first when it is too small.
void upload(GLenum target, size_t& storeBytes, const void* data, size_t bytes) {
    if (bytes > storeBytes) {
        storeBytes = std::max(bytes, 2 * storeBytes);
        glBufferData(target, GLsizeiptr(storeBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

void flushHook(void* target) { flushBatch(*static_cast<LayerContext*>(target)); }

}  // namespace

void createBatchBuffers(LayerContext& c) {
    c.batch.flushHook = flushHook;
    c.batch.flushTarget = &c;
    glGenVertexArrays(1, &c.vertexArray);
    glGenBuffers(1, &c.vertexBuffer);
    glGenBuffers(1, &c.indexBuffer);
    glBindVertexArray(c.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.indexBuffer);  // kept by the vertex array
    const GLsizei stride = sizeof(BatchVertex);
    const struct {
        GLuint location;
        GLint size;
        size_t offset;
    } attributes[] = {{kPositionLocation, 4, offsetof(BatchVertex, position)},
                      {kColourLocation, 4, offsetof(BatchVertex, colour)},
                      {kTexCoordLocation, 2, offsetof(BatchVertex, texCoord)},
                      {kFogEdgeLocation, 3, offsetof(BatchVertex, fog)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
    }
}

void flushBatch(LayerContext& c) {
    Batch& batch = c.batch;
    if (!c.attached) return;
    if (batch.indices.empty()) {
        batch.drawn();  // vertices of blocks that made no primitive
        return;
    }
    glBindVertexArray(c.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
    upload(GL_ARRAY_BUFFER, c.vertexBufferBytes, batch.vertices.data(),
           batch.vertices.size() * sizeof(BatchVertex));
    upload(GL_ELEMENT_ARRAY_BUFFER, c.indexBufferBytes, batch.indices.data(),
           batch.indices.size() * sizeof(uint32_t));
    if (c.userProgram == 0)
        useFixedProgram(c.fixedPrograms[c.texture2D[0] ? 1 : 0], c.programInUse, c.fogColour);
    const unsigned switched = useFeedbackCopy(c);
    glDrawElements(drawMode(batch.kind), GLsizei(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
    if (switched) restoreAfterFeedbackCopy(c, switched);
    ++c.drawCount;
    batch.drawn();
}

}  // namespace vesk::webgl
