// The presentation window in the browser: the page's canvas at the chosen size (CSS scales it to fit
// the page, keeping its aspect) with a WebGL context through emscripten's HTML5 API. Presenting a
// frame yields to the browser until its next animation frame, which is the page's vertical sync.
// A context the browser takes away (a graphics reset, a sleep) ends the run at the next frame with a
// line that says so: nothing more can be drawn, and the sound must not play on under a dead canvas.
#include "page_bridge.h"
#include "platform/platform.h"
#include "platform/web/gl/web_gl.h"
#include "web_internal.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

namespace vesk::platform {
namespace {

constexpr const char* kCanvas = "#canvas";

bool contextLost = false;
double frameStartMs = 0;  // when the frame being drawn began: the end of the previous swap

EM_BOOL onContextLost(int, const void*, void*) {
    contextLost = true;
    return EM_TRUE;
}

}  // namespace

WindowError createGLWindow(const WindowRequest& request, GLWindow* window) {
    if (emscripten_set_canvas_element_size(kCanvas, request.width, request.height) != EMSCRIPTEN_RESULT_SUCCESS)
        return WindowError::Window;
    web::canvasReady(request.width, request.height);

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // the page's picture can be read between frames
    attributes.majorVersion = 2;  // the GL layer beneath the platform line draws with WebGL 2
    attributes.minorVersion = 0;
    attributes.enableExtensionsByDefault = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        web::showLine((std::string("vesk: window: ") + describe(WindowError::Context) + " (WebGL)").c_str());
        return WindowError::Context;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);

    std::string missing;
    if (!webgl::attachContext(request.width, request.height, &missing)) {
        web::showLine((std::string("vesk: window: ") + describe(WindowError::Context) + " (" + missing + ")").c_str());
        return WindowError::Context;
    }

    window->window = nullptr;
    window->surface = nullptr;
    window->glContext = reinterpret_cast<void*>(static_cast<intptr_t>(context));
    window->width = request.width;
    window->height = request.height;
    window->vsync = true;  // frames are presented on the browser's animation frames
    return WindowError::None;
}

void swapBuffers(const GLWindow&) {
    webgl::flush();
    if (frameStartMs > 0) web::frameCost(emscripten_get_now() - frameStartMs);
    web::waitForNextFrame();
    if (contextLost) {
        web::showLine("vesk: the browser took the picture's WebGL context away (a graphics reset or a sleep); "
                      "the show has stopped");
        exitProcess(1);
    }
    web::serveSound();
    frameStartMs = emscripten_get_now();
}

void* glProcAddress(const char* name) { return webgl::procAddress(name); }

bool hasExtension(const char* name) { return webgl::hasExtension(name); }

}  // namespace vesk::platform
