// The capture's GL: the platform's offscreen window (no display needed) and reading its pixels back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::capture {

// Opens the window at width x height, makes its context current and stores it and the size in
// appState. False with `error` set when no context can be had.
bool openOffscreenGL(int width, int height, std::string* error);

// The RGBA pixels of the bound read framebuffer's (0, 0, width, height), bottom row first as GL
// reads them.
void readPixels(int width, int height, std::vector<uint8_t>* rgba);

}  // namespace vesk::capture
