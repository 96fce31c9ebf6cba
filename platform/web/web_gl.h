// The GL beneath the platform line in the browser (the layer in gl/), as the window code calls it.
#pragma once

#include <string>

namespace vesk::platform::web {

// Called once the canvas's WebGL context is current; false with the name of what is missing.
bool attachGL(int width, int height, std::string* missing);
// Sends what the layer holds back to WebGL: before a frame is presented and before pixels are read.
void flushGL();

}  // namespace vesk::platform::web
