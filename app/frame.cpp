// drawFrame: clear, the fixed 45-degree perspective, the frame time, the director, the swap.
#include "app/frame.h"

#include "app/app_state.h"
#include "platform/gl.h"
#include "platform/platform.h"

namespace vesk {

void drawFrame(int order, int row) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Aspect 4/3 whatever the window's shape.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    appState.frameClock.update();
    int nowMs = static_cast<int>(appState.frameClock.elapsedMs());  // truncated toward zero
    // The director takes (order, row, nowMs) here once it exists.
    (void)order;
    (void)row;
    (void)nowMs;

    platform::swapBuffers(appState.window);
}

}  // namespace vesk
