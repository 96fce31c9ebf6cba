// The fixed-function programs' sources, their building, and the per-draw choice between them.
#include "platform/web/gl/fixed_program.h"

#include "platform/web/gl/shader_dialect.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace vesk::webgl {
namespace {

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
    // The two strings are compiled as one text, so a #define in the prefix is seen by the #ifdef
    // lines of the source. Null lengths mean both end at their NUL.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

}  // namespace

void bindLayerAttributes(unsigned program) {
    // Two names may share a location because a program declares just one of them, and binding a
    // name that a program lacks is no error. This lets one function serve the fixed programs and
    // the show's.
    glBindAttribLocation(program, kPositionLocation, kPositionAttribute);
    glBindAttribLocation(program, kTexCoordLocation, kTexCoordAttribute);
    glBindAttribLocation(program, kPositionLocation, "aPosition");
    glBindAttribLocation(program, kColourLocation, "aColour");
    glBindAttribLocation(program, kTexCoordLocation, "aTexCoord");
    glBindAttribLocation(program, kFogEdgeLocation, "aFogEdge");
}

bool buildFixedPrograms(FixedProgram programs[2]) {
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
        if (!vertexShader || !fragmentShader || !linked) return false;
        // glUniform1i writes to the program in use, so the program is made current before its
        // sampler is pointed at unit 0.
        glUseProgram(program);
        if (textured) glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        // The reset sets the remembered fog colour to -1 in each component. Real fog colours are
        // clamped to 0..1 by vesk_glFogfv, so the first use always uploads one.
        programs[textured] = FixedProgram{};
        programs[textured].program = program;
        programs[textured].fogColourLocation = glGetUniformLocation(program, "uFogColour");
    }
    return true;
}

void useFixedProgram(FixedProgram& fixed, unsigned& programInUse, const float fogColour[4]) {
    if (programInUse != fixed.program) {
        glUseProgram(fixed.program);
        programInUse = fixed.program;
    }
    // A uniform belongs to its program, so each fixed program remembers its own colour. The test
    // follows glUseProgram because the upload goes to the current program. The size is taken from
    // the array member, since fogColour is only a pointer here.
    if (std::memcmp(fogColour, fixed.fogColourSet, sizeof fixed.fogColourSet) != 0) {
        glUniform4fv(fixed.fogColourLocation, 1, fogColour);
        std::memcpy(fixed.fogColourSet, fogColour, sizeof fixed.fogColourSet);
    }
}

}  // namespace vesk::webgl
