// drawLoadingBar: one frame of the loading screen. The GL state it leaves behind (clear colour
// (1, 1, 1, 0), line width 3, colour black, 2D texturing off) is the main loop's for the whole run.
#include "app/loading_bar.h"

#include "state/app_state.h"
#include "platform/gl.h"
#include "platform/platform.h"

namespace vesk {
namespace {

bool quitTaken = false;
LoadingQuitHandler quitHandler = nullptr;

}  // namespace

void setLoadingQuitHandler(LoadingQuitHandler handler) {
    quitHandler = handler;
    quitTaken = false;
}

bool loadingQuitRequested() { return quitTaken; }

void drawLoadingBar(float progress) {
    // One message per bar, dispatched whatever it is. Dispatching loses a quit request, so its kind
    // is remembered first: a viewer who closes the window or presses Escape while loading ends the
    // run there rather than in a show that starts anyway.
    const platform::WindowMessage taken = platform::takeMessage();
    platform::dispatchMessage();
    if (taken == platform::WindowMessage::Quit || taken == platform::WindowMessage::Escape) quitTaken = true;
    if (quitTaken && quitHandler) quitHandler();

    // A fixed 800 x 600 space, y pointing down, stretched over the current viewport.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0, 0, 0);
    glLineWidth(3);
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2f(0, 300);
    glVertex2f(progress * 800, 300);
    glEnd();

    // Projection first, then modelview, which stays the current matrix.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    platform::swapBuffers(appState.window);
}

}  // namespace vesk
