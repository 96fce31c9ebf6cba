// The OpenGL 1.1 + GLU + extension API the show draws with, implemented over WebGL 2. The web backend
// makes the context current, then calls attachContext; it hands procAddress and hasExtension out as the
// platform's extension lookups and calls flush before each frame is presented or pixels are read.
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
