// The one interface between the portable code and the operating system.
// Each backend (platform/sdl, platform/win32, platform/web) implements all of it; nothing here names a
// system header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::platform {

// ============================================================================================
// [SECTION] Setup dialog
// ============================================================================================

// What the dialog's controls held when Run was pressed. A control "counts as chosen" when its
// button state is exactly "checked" (no focus or pushed bit besides), which is how Run reads them.
struct SetupControls {
    bool res1024x768 = false;
    bool res1280x1024 = false;
    bool res1080p = false;
    bool fullscreen = false;
    // "Gentle": the gentle way to watch (no large area flashing more than three times a second).
    // The Linux dialog's box below the others; the page's box on its start screen; the Windows
    // dialog has none (VESK_GENTLE=1 serves there).
    bool gentle = false;
};

enum class SetupOutcome {
    Run,          // Run pressed; `controls` holds the chosen state
    Quit,         // Quit pressed or the dialog closed
    NotShown,     // the dialog could not be shown at all
};

// Shows the modal setup dialog and waits until it ends.
SetupOutcome runSetupDialog(SetupControls* controls);

// ============================================================================================
// [SECTION] Window and GL context
// ============================================================================================

struct WindowRequest {
    int width = 0;            // outer size in pixels
    int height = 0;
    bool fullscreen = false;  // change the display mode to width x height and hide the cursor
    int fsaaSamples = 0;      // multisample count asked of the pixel format; 0 means none
    // Nothing shown and no display needed: the capture tool and the GL tests draw into a hidden
    // window rendered by the system's software rasterizer (SDL's offscreen driver on Mesa). Ask for
    // it before any other window; a backend without such a mode (Windows, the page) draws as usual.
    bool offscreen = false;
};

// Opaque handles of the presentation window; what they point to belongs to the backend.
struct GLWindow {
    void* window = nullptr;     // the native window (HWND, SDL_Window*)
    void* surface = nullptr;    // what buffers are swapped on (HDC; unused by SDL)
    void* glContext = nullptr;  // the GL context, current on the main thread for the whole run
    int width = 0;              // the size that was granted
    int height = 0;
    bool vsync = false;         // whether the swap interval could be set to 1
};

enum class WindowError { None, ClassRegistration, ThrowAwayWindow, PixelFormat, DisplayMode, Window, Context };

// Creates the window with an OpenGL compatibility context (double buffer, 32-bit colour, 16-bit
// depth), shows and focuses it. Vertical sync is switched on; when that is impossible the
// "VSYNC!" box is shown and creation goes on. Returns WindowError::None on success.
WindowError createGLWindow(const WindowRequest& request, GLWindow* window);
const char* describe(WindowError error);

void swapBuffers(const GLWindow& window);

// An OpenGL entry point by name (wglGetProcAddress, SDL_GL_GetProcAddress); null when missing.
void* glProcAddress(const char* name);

// Whether `name` occurs, as a substring, in the platform's extension strings (WGL, then GL).
bool hasExtension(const char* name);

// ============================================================================================
// [SECTION] Window messages
// ============================================================================================

enum class WindowMessage {
    None,      // nothing was waiting
    Quit,      // the quit request (posted when the window is closed)
    Escape,    // a key-down of Escape
    OtherKey,  // a key-down of any other key
    Other,     // anything else
};

// Removes one pending message, without waiting, and returns its kind. The message is kept
// as "the taken message" until the next call.
WindowMessage takeMessage();

// Translates and dispatches the taken message (a window close then posts the quit request).
// With no taken message it dispatches an empty record, which does nothing.
void dispatchMessage();

// ============================================================================================
// [SECTION] Message boxes and process exit
// ============================================================================================

enum class MessageIcon { Error, Exclamation };

// A modal box, topmost; returns once dismissed. Owned by `window` when given.
void showMessageBox(const char* text, const char* caption, MessageIcon icon, const GLWindow* owner = nullptr);

// Ends the process at once with `status`, whatever thread calls it.
[[noreturn]] void exitProcess(int status);

// ============================================================================================
// [SECTION] Clocks
// ============================================================================================

// The high-resolution counter: false when it is missing.
bool performanceFrequency(int64_t* ticksPerSecond);
int64_t performanceCounter();
// The millisecond clock (timeGetTime); wraps after 49.7 days.
uint32_t milliseconds();
// Seconds since 1970 from the calendar clock (time()).
int64_t calendarSeconds();

// ============================================================================================
// [SECTION] PCM device
// ============================================================================================
// One device at a time: 44100 frames per second, 16-bit signed stereo, 4 bytes per frame.
// The device plays one caller-owned buffer in a loop and counts the frames it has played.

struct PcmDevice;

// Opens the default output; null when no device can be had. (The music's silent sink, which counts
// frames by the performance counter instead, is written once above this line.)
PcmDevice* pcmOpen(int framesPerSecond);
// Starts playing `frames` (interleaved left/right) over and over. The buffer stays the caller's and
// is read live, so the caller may rewrite parts that are not being played.
void pcmPlayLooping(PcmDevice* device, const int16_t* frames, size_t frameCount);
// Frames played since pcmPlayLooping, counting on across loops.
uint64_t pcmFramesPlayed(PcmDevice* device);
// Stops playback and gives the buffer back.
void pcmReset(PcmDevice* device);
void pcmClose(PcmDevice* device);

// ============================================================================================
// [SECTION] Threads
// ============================================================================================

enum class ThreadPriority { Normal, TimeCritical };

// A body called over and over until it is stopped: the mixer's poll of the sound device. Natively
// it is a thread of its own that calls the body, then sleeps `intervalMs`, at the priority asked for
// (the platform's nearest grant is taken silently). The page has no threads: there the body is a
// plain call made between frames, whenever the sound output asks for more and from a timer, so it
// must never wait or block. Each poller keeps its own C-library-style generator, as a thread does.
struct Poller;
using PollBody = void (*)(void* argument);

Poller* startPoller(PollBody body, void* argument, uint32_t intervalMs, ThreadPriority priority);
// Returns once the body's last call is over; it is never called again. Not from inside the body.
void stopPoller(Poller* poller);
// Sleeps natively; in the page, which cannot sleep on its main thread, it runs the pollers once.
void sleepMs(uint32_t ms);
// How many threads a frame's computation may be split across, the caller's among them: the
// machine's cores natively (at most 8), 1 in the page.
int computeThreads();

// ============================================================================================
// [SECTION] Embedded resources
// ============================================================================================

struct Resource {
    const uint8_t* data = nullptr;  // read-only, valid for the life of the process
    size_t size = 0;
};

// The executable's own resource with numeric `id` and `type` ("XM"); empty when there is none.
Resource findResource(int id, const char* type);

// ============================================================================================
// [SECTION] The program
// ============================================================================================

// The whole run, written above the platform (app/presentation.cpp); a backend whose entry point is
// its own (WinMain, the page's main) calls it from there, so no backend reaches up into the portable
// code. Returns the process's exit status.
int runPresentation();

// The show driven frame by frame, as vesk-capture records it (app/driven_presentation.cpp): a window
// of width x height, the start-up, then frame f drawn and presented at exactly (f + 1) / fps s of show
// time with the song position heard at that time, for at most `frames` frames or to the
// arrangement's end, without sound. Its seeds come from calendarSeconds(). The page's capture mode.
struct DrivenRunRequest {
    int width = 1024;
    int height = 768;
    int fps = 60;
    int64_t frames = 0;
    bool gentle = false;  // through the gentle pass, as vesk-capture --gentle
};
int runDrivenShow(const DrivenRunRequest& request);

// ============================================================================================
// [SECTION] What the run tells its front end
// ============================================================================================
// A front end around the program may show how far the run has come and keep its frames' log (the
// page's window.veskState and window.veskLog); the native backends have nobody to tell and do
// nothing.

enum class RunPhase { Loading, Show };
void reportRunPhase(RunPhase phase);
// One line a presented frame, in the capture log's columns and without its newline; the header first.
void reportFrameLine(const char* line);
// Each order entry the music starts, in the sequence the mixer starts them (called as it mixes,
// ahead of what is heard, from whichever thread mixes), so a front end sees every one however slow
// its frames.
void reportOrderStarted(int order);

}  // namespace vesk::platform
