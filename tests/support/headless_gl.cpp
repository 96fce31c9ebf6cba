// Headless GL for tests: SDL's offscreen video driver over EGL, rendered by Mesa's llvmpipe.
#include "tests/support/headless_gl.h"

#include "state/app_state.h"
#include "platform/gl.h"

#include <SDL.h>

#include <cstdio>

namespace vesk::test {

// Sets up the one GL window a test process gets and reads single pixels back from it. The first
// call to openHeadlessGL settles the outcome for good: its statics keep the size and the result,
// so a failed attempt is never retried and a later call of the same size only repeats the answer.
// readPixel relies on the context this leaves current.
bool openHeadlessGL(int width, int height) {
    static bool opened = false;
    static bool ok = false;
    static int openWidth = 0, openHeight = 0;
    if (opened) {
        if (ok && (width != openWidth || height != openHeight)) {
            std::fprintf(stderr, "headless GL: asked for %dx%d, but this process's window is %dx%d\n", width,
                         height, openWidth, openHeight);
            return false;
        }
        return ok;
    }
    // Set before the attempt, so a failure below is remembered too: ok stays false and later calls
    // return it.
    opened = true;
    openWidth = width;
    openHeight = height;
    platform::WindowRequest request;
    request.width = width;
    request.height = height;
    request.offscreen = true;
    platform::WindowError error = platform::createGLWindow(request, &appState.window);
    if (error != platform::WindowError::None) {
        std::fprintf(stderr, "headless GL: %s: %s\n", platform::describe(error), SDL_GetError());
        return false;
    }
    appState.screenWidth = width;
    appState.screenHeight = height;
    glViewport(0, 0, width, height);
    ok = true;
    return true;
}

Rgba readPixel(int x, int y) {
    Rgba p{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
    return p;
}

}  // namespace vesk::test
