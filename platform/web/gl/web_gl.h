// The OpenGL 1.1 + GLU + extension API the show draws with, implemented over WebGL 2. The web backend
// makes the context current, then calls attachContext; it hands procAddress and hasExtension out as the
// platform's extension lookups and calls flush before each frame is presented or pixels are read.
//
// What it does: immediate mode transformed on the CPU into one batch a draw (immediate_entry,
// vertex_stage, draw_batch), both matrix stacks (matrix_entry), the state the show sets (state_entry:
// blending, depth, culling, polygon modes, wide and smoothed lines, fog per vertex, the sphere map),
// textures with the old formats converted (texture_entry), read-backs (query_entry), GLU's matrices
// and box-filtered mipmaps (glu_entry), multitexture, framebuffer objects and GLSL 1.10 shader objects
// by name (ext_entry), and a draw that samples its own target through a copy (draw_batch).
// What it does not do: the texture matrix, lighting, texture generation other than the sphere map,
// one- and three-dimensional textures (all refused with a GL error rather than ignored); GL_CLAMP is
// clamping to the edge texel; hints are accepted and change nothing.
#pragma once

#include <string>

namespace vesk::webgl {

// Called once the WebGL context is current (and again for a new context). Creates the layer's program
// and buffers and resets every fixed-function state to the GL defaults, the viewport to the canvas size.
// False, with the missing requirement's name in *missing, when the context cannot carry the layer.
bool attachContext(int width, int height, std::string* missing);

// The layer's entry point for an extension function name, or null for a name it does not offer.
void* procAddress(const char* name);

// Whether `name` occurs in the extension string the layer reports (a substring test, as the show's own).
bool hasExtension(const char* name);

// Sends the pending batch of vertices to WebGL.
void flush();

// WebGL draw calls issued since attachContext: how well consecutive glBegin/glEnd blocks batch.
unsigned drawCallCount();

}  // namespace vesk::webgl
