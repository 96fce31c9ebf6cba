// The fixed-function programs: the shaders that stand for GL 1.1's texture environment, fog and line
// smoothing over the vertices the CPU vertex stage made, and the attribute locations that the show's own
// programs share with them.
#pragma once

namespace vesk::webgl {

// Attribute locations of the layer's vertices, bound in every program before it is linked.
constexpr unsigned kPositionLocation = 0, kColourLocation = 1, kTexCoordLocation = 2, kFogEdgeLocation = 3;

// One fixed program and the fog colour last set in it.
struct FixedProgram {
    unsigned program = 0;
    int fogColourLocation = -1;
    float fogColourSet[4] = {-1, -1, -1, -1};
};

// Builds the untextured program into programs[0] and the textured one into programs[1]; false when
// either fails to compile or link. The untextured one has no sampler at all, so drawing into a texture
// that is still bound is no feedback loop to WebGL (the show draws untextured into the scene target
// while that target is bound from the last pass).
bool buildFixedPrograms(FixedProgram programs[2]);

// Binds the layer's vertex attributes to their fixed locations in `program` before it is linked: the
// fixed program's own names and the stand-ins the show's vertex sources are given.
void bindLayerAttributes(unsigned program);

// Makes `fixed` the WebGL program in use (programInUse mirrors WebGL's) with `fogColour` set, calling
// WebGL only for what changed.
void useFixedProgram(FixedProgram& fixed, unsigned& programInUse, const float fogColour[4]);

}  // namespace vesk::webgl
