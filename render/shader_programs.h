// The three post-processing programs (displace, wave, band): their embedded GLSL 1.10 sources and
// the loading step that compiles and links them with the ARB shader-object entry points.
#pragma once

#include "platform/gl.h"

namespace vesk {

// The sources, byte for byte as kept under data/shaders, each ending in a zero.
extern const char coordinateSourceA[];  // vertex: coord, then position
extern const char coordinateSourceB[];  // vertex: position, then coord
extern const char displaceSource[];
extern const char waveSource[];
extern const char bandSource[];
// The gentle pass's two (render/gentle_pass.h), built only when it is on.
extern const char gentleOutputSource[];

struct ShaderProgram {
    GLhandleARB vertexShader;
    GLhandleARB fragmentShader;
    GLhandleARB program;  // what glUseProgramObjectARB takes
};

// Compiles both sources and links them. No status is queried and no log read: a program that
// fails to build simply cannot be used.
void buildProgram(ShaderProgram* target, const char* vertexSource, const char* fragmentSource);

// Allocates and builds displaceProgram, waveProgram and bandProgram, in that order. Runs after
// loadGLExtensions.
void buildShaderPrograms();

}  // namespace vesk
