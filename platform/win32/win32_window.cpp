// The presentation window and its WGL context: class "OpenGL", a throw-away window that finds the
// pixel format (multisample when asked and offered), the display-mode change, vertical sync.
#include "win32_internal.h"
#include "platform/gl.h"
#include "platform/platform.h"
#include "resource_ids.h"

#include <GL/wglext.h>

#include <array>
#include <cstring>

namespace vesk::platform {
namespace {

constexpr const char* kClassName = "OpenGL";

// The descriptor handed to ChoosePixelFormat and SetPixelFormat: RGBA, 32-bit colour,
// 16-bit depth, double buffered; every other member 0.
PIXELFORMATDESCRIPTOR windowPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 16;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor's nSize is 40");

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // The window stays; the main loop sees the quit request and ends.
        PostQuitMessage(0);
        return 0;
    case WM_SYSCOMMAND:
        // No screen saver and no monitor power-off while the show runs.
        if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(VESK_ICON_RESOURCE));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
}

// Asks wglChoosePixelFormatARB for one format with `samples`; 0 when there is none.
int multisampleFormat(PFNWGLCHOOSEPIXELFORMATARBPROC choose, int samples) {
    const std::array<int, 22> attributes{
        WGL_DRAW_TO_WINDOW_ARB, 1,
        WGL_SUPPORT_OPENGL_ARB, 1,
        WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB,
        WGL_COLOR_BITS_ARB, 24,
        WGL_ALPHA_BITS_ARB, 8,
        WGL_DEPTH_BITS_ARB, 16,
        WGL_STENCIL_BITS_ARB, 0,
        WGL_DOUBLE_BUFFER_ARB, 1,
        WGL_SAMPLE_BUFFERS_ARB, 1,
        WGL_SAMPLES_ARB, samples,
        0, 0};
    const std::array<float, 2> floatAttributes{0, 0};
    int format = 0;
    UINT formatCount = 0;
    BOOL ok = choose(wglGetCurrentDC(), attributes.data(), floatAttributes.data(), 1, &format, &formatCount);
    return ok == 1 && formatCount == 1 ? format : 0;
}

// The requested sample count, then 2, then the ordinary format. Needs a current context.
int chooseMultisampleFormat(int fallbackFormat, int samples) {
    if (samples == 0) return fallbackFormat;
    auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(glProcAddress("wglChoosePixelFormatARB"));
    if (!choose || !hasExtension("WGL_ARB_multisample")) return fallbackFormat;
    if (int format = multisampleFormat(choose, samples)) return format;
    if (int format = multisampleFormat(choose, 2)) return format;
    return fallbackFormat;
}

// Step one of window creation: a hidden 1x1 window whose context can answer the WGL queries.
WindowError probePixelFormat(HINSTANCE instance, const PIXELFORMATDESCRIPTOR& pfd, int samples, int* format) {
    HWND probe = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, kClassName, "FSAA window", WS_OVERLAPPEDWINDOW,
                                 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    if (!probe) return WindowError::ThrowAwayWindow;
    HDC dc = GetDC(probe);
    WindowError error = WindowError::None;
    HGLRC context = nullptr;
    *format = ChoosePixelFormat(dc, &pfd);
    if (*format == 0 || !SetPixelFormat(dc, *format, &pfd)) {
        error = WindowError::PixelFormat;
    } else if (!(context = wglCreateContext(dc))) {
        error = WindowError::Context;
    }
    if (error != WindowError::None) {
        ReleaseDC(probe, dc);
        DestroyWindow(probe);
        return error;
    }
    wglMakeCurrent(dc, context);
    *format = chooseMultisampleFormat(*format, samples);
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(probe, dc);
    wglDeleteContext(context);
    DestroyWindow(probe);
    return WindowError::None;
}

bool changeDisplayMode(int width, int height) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmBitsPerPel = 32;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

// Swap interval 1 when the GL extension string (not the WGL one) names the swap control.
bool enableVerticalSync() {
    auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "WGL_EXT_swap_control")) {
        MessageBoxA(nullptr, "Failed to enable VSYNC.", "VSYNC!", MB_TOPMOST | MB_ICONERROR);
        return false;
    }
    auto swapInterval = reinterpret_cast<PFNWGLSWAPINTERVALEXTPROC>(glProcAddress("wglSwapIntervalEXT"));
    return swapInterval && swapInterval(1);
}

}  // namespace

WindowError createGLWindow(const WindowRequest& request, GLWindow* window) {
    HINSTANCE instance = ownModule();
    if (!registerWindowClass(instance)) return WindowError::ClassRegistration;

    const PIXELFORMATDESCRIPTOR pfd = windowPixelFormat();
    int format = 0;
    WindowError probeError = probePixelFormat(instance, pfd, request.fsaaSamples, &format);
    if (probeError != WindowError::None) return probeError;

    DWORD exStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
    DWORD style = WS_OVERLAPPEDWINDOW;
    if (request.fullscreen) {
        if (!changeDisplayMode(request.width, request.height)) return WindowError::DisplayMode;
        exStyle = WS_EX_APPWINDOW;
        style = WS_POPUP;
    }

    // The outer rectangle, not the client area, gets the chosen size.
    HWND hwnd = CreateWindowExA(exStyle, kClassName, "", style, 0, 0, request.width, request.height, nullptr, nullptr,
                                instance, nullptr);
    // Without a window or a context nothing could be drawn: these end creation instead of
    // letting the first GL call fail.
    if (!hwnd) return WindowError::Window;
    HDC dc = GetDC(hwnd);
    SetPixelFormat(dc, format, &pfd);
    HGLRC context = wglCreateContext(dc);
    if (!context || !wglMakeCurrent(dc, context)) return WindowError::Context;

    ShowCursor(request.fullscreen ? FALSE : TRUE);

    window->window = hwnd;
    window->surface = dc;
    window->glContext = context;
    window->width = request.width;
    window->height = request.height;
    window->vsync = enableVerticalSync();

    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    return WindowError::None;
}

void swapBuffers(const GLWindow& window) { SwapBuffers(static_cast<HDC>(window.surface)); }

void* glProcAddress(const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); }

bool hasExtension(const char* name) {
    auto getExtensions = reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(glProcAddress("wglGetExtensionsStringARB"));
    if (getExtensions) {
        const char* wglExtensions = getExtensions(wglGetCurrentDC());
        if (wglExtensions && std::strstr(wglExtensions, name)) return true;
    }
    auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name);
}

}  // namespace vesk::platform
