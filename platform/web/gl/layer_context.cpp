// The fixed-function program, the vertex buffer and the flush that draws a batch: one WebGL draw for
// every run of blocks that share all state.
#include "platform/web/gl/layer_context.h"

#include "platform/web/gl/shader_dialect.h"
#include "platform/web/gl/web_gl.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <tuple>

namespace vesk::webgl {
namespace {

// Attribute locations shared by the fixed program and the show's programs (see linkProgram hooks).
constexpr GLuint kPositionLocation = 0, kColourLocation = 1, kTexCoordLocation = 2, kFogEdgeLocation = 3;

// Vertices arrive in clip space; the fragment stage modulates by the texture (GL_MODULATE, the default
// texture environment), blends toward the fog colour by the per-vertex fog factor, and scales alpha
// by the coverage of smoothed lines.
const char* const kFixedVertexSource =
    "attribute vec4 aPosition;\n"
    "attribute vec4 aColour;\n"
    "attribute vec2 aTexCoord;\n"
    "attribute vec3 aFogEdge;\n"
    "varying vec4 vColour;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec3 vFogEdge;\n"
    "void main() {\n"
    "  gl_Position = aPosition;\n"
    "  gl_PointSize = 1.0;\n"
    "  vColour = aColour;\n"
    "  vTexCoord = aTexCoord;\n"
    "  vFogEdge = aFogEdge;\n"
    "}\n";

const char* const kFixedFragmentSource =
    "precision highp float;\n"
    "#ifdef TEXTURING\n"
    "uniform sampler2D uTexture;\n"
    "#endif\n"
    "uniform vec4 uFogColour;\n"
    "varying vec4 vColour;\n"
    "varying vec2 vTexCoord;\n"
    "varying vec3 vFogEdge;\n"
    "void main() {\n"
    "  vec4 colour = vColour;\n"
    "#ifdef TEXTURING\n"
    "  colour *= texture2D(uTexture, vTexCoord);\n"
    "#endif\n"
    "  colour.rgb = mix(uFogColour.rgb, colour.rgb, vFogEdge.x);\n"
    "  colour.a *= clamp(vFogEdge.z - abs(vFogEdge.y), 0.0, 1.0);\n"
    "  gl_FragColor = colour;\n"
    "}\n";

GLuint compile(GLenum type, const char* prefix, const char* source) {
    const GLuint shader = glCreateShader(type);
    const char* parts[2] = {prefix, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

void flushHook(void* target) { flushBatch(*static_cast<LayerContext*>(target)); }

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

}  // namespace

LayerContext& layer() {
    static LayerContext context;
    return context;
}

void raiseError(LayerContext& c, unsigned error) {
    if (c.pendingError == 0) c.pendingError = error;
}

bool refusedInsideBlock(LayerContext& c) {
    if (!c.stage.inBlock) return false;
    raiseError(c, GL_INVALID_OPERATION);
    return true;
}

void bindLayerAttributes(unsigned program) {
    glBindAttribLocation(program, kPositionLocation, kPositionAttribute);
    glBindAttribLocation(program, kTexCoordLocation, kTexCoordAttribute);
    glBindAttribLocation(program, kPositionLocation, "aPosition");
    glBindAttribLocation(program, kColourLocation, "aColour");
    glBindAttribLocation(program, kTexCoordLocation, "aTexCoord");
    glBindAttribLocation(program, kFogEdgeLocation, "aFogEdge");
}

void flushBatch(LayerContext& c) {
    std::vector<BatchVertex>& vertices = c.batch.vertices;
    if (vertices.empty() || !c.attached) return;
    glBindVertexArray(c.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(BatchVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    if (c.userProgram == 0) {
        LayerContext::FixedProgram& fixed = c.fixedPrograms[c.texture2D[0] ? 1 : 0];
        if (c.programInUse != fixed.program) {
            glUseProgram(fixed.program);
            c.programInUse = fixed.program;
        }
        if (std::memcmp(c.fogColour, fixed.fogColourSet, sizeof c.fogColour) != 0) {
            glUniform4fv(fixed.fogColourLocation, 1, c.fogColour);
            std::memcpy(fixed.fogColourSet, c.fogColour, sizeof c.fogColour);
        }
    }
    const unsigned switched = useFeedbackCopy(c);
    glDrawArrays(drawMode(c.batch.kind), 0, GLsizei(vertices.size()));
    if (switched) restoreAfterFeedbackCopy(c, switched);
    ++c.drawCount;
    vertices.clear();
}

bool attachContext(int width, int height, std::string* missing) {
    LayerContext& c = layer();
    c = LayerContext{};
    c.batch.flushHook = flushHook;
    c.batch.flushTarget = &c;
    c.stage.viewport[2] = width;
    c.stage.viewport[3] = height;

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strstr(version, "OpenGL ES 3") == nullptr) {
        if (missing) *missing = "WebGL 2";
        return false;
    }
    for (int textured = 0; textured < 2; ++textured) {
        const GLuint vertexShader = compile(GL_VERTEX_SHADER, "", kFixedVertexSource);
        const GLuint fragmentShader =
            compile(GL_FRAGMENT_SHADER, textured ? "#define TEXTURING\n" : "", kFixedFragmentSource);
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        bindLayerAttributes(program);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!vertexShader || !fragmentShader || !linked) {
            if (missing) *missing = "the fixed-function shader program";
            return false;
        }
        glUseProgram(program);
        if (textured) glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        c.fixedPrograms[textured].program = program;
        c.fixedPrograms[textured].fogColourLocation = glGetUniformLocation(program, "uFogColour");
        c.programInUse = program;
    }

    glGenVertexArrays(1, &c.vertexArray);
    glGenBuffers(1, &c.vertexBuffer);
    glBindVertexArray(c.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, c.vertexBuffer);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(kPositionLocation);
    glVertexAttribPointer(kPositionLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(kColourLocation);
    glVertexAttribPointer(kColourLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, colour)));
    glEnableVertexAttribArray(kTexCoordLocation);
    glVertexAttribPointer(kTexCoordLocation, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, texCoord)));
    glEnableVertexAttribArray(kFogEdgeLocation);
    glVertexAttribPointer(kFogEdgeLocation, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(BatchVertex, fog)));
    glViewport(0, 0, width, height);
    c.attached = true;
    return true;
}

void flush() { flushBatch(layer()); }

unsigned drawCallCount() { return layer().drawCount; }

}  // namespace vesk::webgl
