// Building the displace, wave and band programs.
#include "render/shader_programs.h"

#include "state/app_state.h"
#include "platform/memory.h"

#include <new>

namespace vesk {
namespace {

// GL copies the text during the source call, so `source` need not outlive this function. The
// caller owns the returned handle.
GLhandleARB compileShader(GLenum kind, const char* source) {
    const GLExtensions& ext = appState.glExt;
    GLhandleARB shader = ext.glCreateShaderObjectARB(kind);
    // One string, no length array: read up to its terminating zero.
    ext.glShaderSourceARB(shader, 1, &source, nullptr);
    ext.glCompileShaderARB(shader);
    return shader;
}

// Zero-filled from the presentation's heap and never freed.
ShaderProgram* allocateProgram() { return new (memAlloc(sizeof(ShaderProgram))) ShaderProgram{}; }

}  // namespace

// Overwrites the three handles without deleting what they held, so it expects a fresh target.
void buildProgram(ShaderProgram* target, const char* vertexSource, const char* fragmentSource) {
    const GLExtensions& ext = appState.glExt;
    target->vertexShader = compileShader(GL_VERTEX_SHADER_ARB, vertexSource);
    target->fragmentShader = compileShader(GL_FRAGMENT_SHADER_ARB, fragmentSource);
    target->program = ext.glCreateProgramObjectARB();
    ext.glAttachObjectARB(target->program, target->vertexShader);
    ext.glAttachObjectARB(target->program, target->fragmentShader);
    // Linking takes in only the shaders attached by now. Uniform locations exist only once it has
    // succeeded; the passes look theirs up later, while drawing.
    ext.glLinkProgramARB(target->program);
}

void buildShaderPrograms() {
    // The passes read through these pointers without a null test, so this must finish before the
    // first of them draws.
    appState.displaceProgram = allocateProgram();
    buildProgram(appState.displaceProgram, coordinateSourceA, displaceSource);
    appState.waveProgram = allocateProgram();
    buildProgram(appState.waveProgram, coordinateSourceB, waveSource);
    appState.bandProgram = allocateProgram();
    buildProgram(appState.bandProgram, coordinateSourceB, bandSource);
}

}  // namespace vesk
