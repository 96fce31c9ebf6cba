// The presentation window on WGL and the message queue behind takeMessage/dispatchMessage.
// One window per process: the class "OpenGL" is registered once, as the program does.
#include "platform/win32/win32_internal.h"
#include "platform/gl.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::platform {
namespace {

// Takes and dispatches everything pending that is not of `kind`; returns the first of `kind`, or
// None when none came within a minute (a generous bound for a busy machine).
WindowMessage takeUntil(WindowMessage kind) {
    for (const DWORD startMs = GetTickCount(); GetTickCount() - startMs < 60000;) {
        WindowMessage m = takeMessage();
        if (m == kind) return m;
        if (m == WindowMessage::Other) dispatchMessage();
        if (m == WindowMessage::None) Sleep(1);
    }
    return WindowMessage::None;
}

void drainQueue() {
    while (takeMessage() != WindowMessage::None) dispatchMessage();
}

TEST(Win32Window, CreatesTheWindowAndContextAndSortsItsMessages) {
    WindowRequest request;
    request.width = 320;
    request.height = 240;
    GLWindow window;
    ASSERT_EQ(createGLWindow(request, &window), WindowError::None);
    auto hwnd = static_cast<HWND>(window.window);
    auto dc = static_cast<HDC>(window.surface);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), static_cast<HGLRC>(window.glContext));
    EXPECT_EQ(wglGetCurrentDC(), dc);

    // Windowed: the outer rectangle has the chosen size; overlapped style, shown.
    char className[16] = {};
    GetClassNameA(hwnd, className, sizeof className);
    EXPECT_STREQ(className, "OpenGL");
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.right - outer.left, 320);
    EXPECT_EQ(outer.bottom - outer.top, 240);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_OVERLAPPEDWINDOW, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(window.width, 320);
    EXPECT_EQ(window.height, 240);

    // The pixel format: double-buffered RGBA with a depth buffer.
    PIXELFORMATDESCRIPTOR granted{};
    ASSERT_NE(DescribePixelFormat(dc, GetPixelFormat(dc), sizeof granted, &granted), 0);
    EXPECT_TRUE(granted.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(granted.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_GE(granted.cColorBits, 24);
    EXPECT_GE(granted.cDepthBits, 16);

    // The context draws: a clear reads back from the back buffer.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    swapBuffers(window);

    // Extension names are found as substrings, so a prefix of a listed name counts.
    auto* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(glExtensions, nullptr);
    std::string listed = std::string(glExtensions).substr(0, std::string(glExtensions).find(' '));
    ASSERT_GT(listed.size(), 4u);
    struct NameCase {
        std::string name;
        bool present;
    };
    const NameCase names[] = {
        {listed, true},
        {listed.substr(0, listed.size() - 2), true},
        {"GL_VESK_no_such_extension", false},
        {"WGL_ARB_extensions_string", true},  // from the WGL string, not the GL one
    };
    for (const NameCase& n : names) EXPECT_EQ(hasExtension(n.name.c_str()), n.present) << n.name;

    EXPECT_NE(glProcAddress("glGenFramebuffersEXT"), nullptr);
    EXPECT_NE(glProcAddress("glCreateShaderObjectARB"), nullptr);
    EXPECT_EQ(glProcAddress("glVeskNoSuchEntryPoint"), nullptr);

    // Messages, one at a time, sorted by kind.
    drainQueue();
    EXPECT_EQ(takeMessage(), WindowMessage::None);
    dispatchMessage();  // of the empty record: harmless
    struct PostCase {
        UINT message;
        WPARAM wParam;
        WindowMessage kind;
    };
    const PostCase posts[] = {
        {WM_KEYDOWN, VK_ESCAPE, WindowMessage::Escape},
        {WM_KEYDOWN, 'A', WindowMessage::OtherKey},
        {WM_KEYDOWN, VK_SPACE, WindowMessage::OtherKey},
        {WM_KEYUP, VK_ESCAPE, WindowMessage::Other},
        {WM_USER + 7, 0, WindowMessage::Other},
    };
    for (const PostCase& p : posts) {
        ASSERT_TRUE(PostMessageA(hwnd, p.message, p.wParam, 0));
        EXPECT_EQ(takeMessage(), p.kind) << p.message << " " << p.wParam;
        EXPECT_EQ(takeMessage(), WindowMessage::None) << "one message per call";
    }

    // A close request is an ordinary message; dispatching it posts the quit request and the
    // window stays.
    ASSERT_TRUE(PostMessageA(hwnd, WM_CLOSE, 0, 0));
    EXPECT_EQ(takeMessage(), WindowMessage::Other);
    dispatchMessage();
    EXPECT_EQ(takeUntil(WindowMessage::Quit), WindowMessage::Quit);
    EXPECT_TRUE(IsWindow(hwnd));

    // The screen saver and monitor power-off are refused; other system commands reach the default.
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessageA(hwnd, WM_SYSCOMMAND, SC_MONITORPOWER, 2), 0);
}

}  // namespace
}  // namespace vesk::platform
