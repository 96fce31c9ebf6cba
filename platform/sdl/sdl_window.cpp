// The presentation window and its OpenGL context on SDL2.
#include "platform/gl.h"
#include "platform/platform.h"
#include "sdl_internal.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace vesk::platform {

// The drivers that show a window, in SDL's own order. Left to itself, SDL goes on to its offscreen
// driver when none of these starts, and the dialog then runs where nobody can see it, for ever:
// with no display at all, and, about once in 150 launches on a busy machine, beside a working X
// display whose driver failed to start that once. So the list is tried again before giving up.
constexpr const char* kVisibleDrivers[] = {"x11", "wayland", "KMSDRM"};
constexpr int kVisibleDriverRounds = 3;
constexpr uint32_t kRoundPauseMs = 100;

// libwayland finds the compositor's socket in XDG_RUNTIME_DIR, unless WAYLAND_DISPLAY is a path
// of its own. Without either it cannot connect, and says so on stderr ("XDG_RUNTIME_DIR is invalid
// or not set"): a start whose X11 driver failed once would no longer be silent.
static bool waylandReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (runtime && *runtime) || (display && display[0] == '/');
}

bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // A window close is turned into the quit request by dispatching it, as the window procedure
    // of the Windows build does; SDL must not post its own quit when the last window closes.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without the poll sentinel a message posted while dispatching (the quit request) is taken by
    // the very next poll, not one poll later.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    // A driver named in the environment (the user's, or the offscreen one a capture asks for) is
    // taken as it is.
    if (std::getenv("SDL_VIDEODRIVER")) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (int round = 0; round < kVisibleDriverRounds; ++round) {
        if (round > 0) SDL_Delay(kRoundPauseMs);
        for (const char* driver : kVisibleDrivers) {
            if (std::strcmp(driver, "wayland") == 0 && !waylandReachable()) continue;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        }
    }
    return false;
}

WindowError createGLWindow(const WindowRequest& request, GLWindow* window) {
    if (request.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL's offscreen driver draws through EGL with no display; Mesa's software rasterizer
        // draws the same pixels whatever GPU the machine has.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    if (!ensureVideo()) return WindowError::Window;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.fsaaSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.fsaaSamples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    SDL_Window* sdlWindow = SDL_CreateWindow("", 0, 0, request.width, request.height, flags);
    if (!sdlWindow && request.fsaaSamples > 0) {
        // The multisample format was refused: two samples next, then none.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 2);
        sdlWindow = SDL_CreateWindow("", 0, 0, request.width, request.height, flags);
        if (!sdlWindow) {
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
            sdlWindow = SDL_CreateWindow("", 0, 0, request.width, request.height, flags);
        }
    }
    if (!sdlWindow) return WindowError::Window;

    if (request.fullscreen) {
        // A real mode change to the chosen size, not a desktop-sized borderless window.
        SDL_DisplayMode wanted{};
        wanted.w = request.width;
        wanted.h = request.height;
        SDL_DisplayMode granted{};
        // A display without a mode of exactly the chosen size refuses the change.
        bool exact = SDL_GetClosestDisplayMode(0, &wanted, &granted) && granted.w == request.width &&
                     granted.h == request.height;
        if (!exact || SDL_SetWindowDisplayMode(sdlWindow, &granted) != 0 ||
            SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_DestroyWindow(sdlWindow);
            return WindowError::DisplayMode;
        }
    }

    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        SDL_DestroyWindow(sdlWindow);
        return WindowError::Context;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);

    SDL_ShowCursor(request.fullscreen ? SDL_DISABLE : SDL_ENABLE);

    window->window = sdlWindow;
    window->surface = nullptr;
    window->glContext = context;
    SDL_GetWindowSize(sdlWindow, &window->width, &window->height);

    window->vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync) showMessageBox("Failed to enable VSYNC.", "VSYNC!", MessageIcon::Error);

    SDL_ShowWindow(sdlWindow);
    SDL_RaiseWindow(sdlWindow);
    return WindowError::None;
}

void swapBuffers(const GLWindow& window) { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window.window)); }

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

bool hasExtension(const char* name) {
    // The system's window-system extensions are not listed in the GL string here, so SDL answers
    // for them; the GL string is searched as a substring, as on Windows.
    if (SDL_GL_ExtensionSupported(name)) return true;
    auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name);
}

}  // namespace vesk::platform
