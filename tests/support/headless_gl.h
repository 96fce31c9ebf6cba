// A GL context on Mesa's software rasterizer with no display, for the tests of GL code.
#pragma once

namespace vesk::test {

// Opens (once per process) a hidden width x height window with a compatibility context through
// SDL's offscreen driver, makes it current and stores it in appState.window. False when no
// context can be had, which is a failure: Mesa is always installed. Also false, with a message,
// when the process already opened one of another size: its pictures would not be the size the
// test reads (so all tests of one executable ask for the same size).
bool openHeadlessGL(int width, int height);

// Reads the RGBA pixel at (x, y) of the bound read framebuffer, y counted from the bottom.
struct Rgba {
    unsigned char r, g, b, a;
};
Rgba readPixel(int x, int y);

}  // namespace vesk::test
