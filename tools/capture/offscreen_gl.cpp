/*
 * Opens the capture's offscreen GL window and copies rendered pixels into memory. The size reaches
 * appState only once the window exists, so a failed open leaves the old one in place.
 */
#include "tools/capture/offscreen_gl.h"

#include "platform/gl.h"
#include "platform/platform.h"
#include "state/app_state.h"

namespace vesk::capture {

bool openOffscreenGL(int width, int height, std::string* error) {
    platform::WindowRequest request;
    request.width = width;
    request.height = height;
    request.offscreen = true;
    const platform::WindowError failure = platform::createGLWindow(request, &appState.window);
    if (failure != platform::WindowError::None) {
        *error = std::string("window: ") + platform::describe(failure);
        return false;
    }
    appState.screenWidth = width;
    appState.screenHeight = height;
    return true;
}

void readPixels(int width, int height, std::vector<uint8_t>* rgba) {
    rgba->resize(static_cast<size_t>(width) * height * 4);
    // Alignment 1 packs the rows without padding, matching the width * height * 4 bytes sized
    // above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
}

}  // namespace vesk::capture
