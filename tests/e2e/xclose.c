/* Asks an X11 window to close the way a window manager's close button does: a WM_DELETE_WINDOW
   client message.
   Usage: xclose WINDOW-ID
          xclose --first-mapped WIDTH HEIGHT close|escape
   The second form waits for the first top-level window of at least WIDTH x HEIGHT to be mapped,
   then asks it to close or sends it an Escape key press and release, and prints the window's id
   and the wall-clock millisecond of sending (it gives up after 120 s). Once it is watching for the
   map it says so on stderr. Reacting to the map itself,
   not to a poll, reaches a loading that lasts well under a second. */
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static void sendClose(Display* display, Window window) {
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

static void sendKey(Display* display, Window window, int type) {
    XEvent event = {0};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

/* A window may be gone by the time it is looked at (Wine maps and destroys helper windows): that
   is no error here, the next map is waited for. */
static int ignoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* The first mapped top-level window of at least minWidth x minHeight; 0 after two minutes. */
static Window waitFirstMapped(Display* display, int minWidth, int minHeight) {
    XSetErrorHandler(ignoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    /* From here on no map is missed: a script may wait for this line before it acts. */
    fprintf(stderr, "xclose: watching\n");
    const int fd = ConnectionNumber(display);
    for (int idleTicks = 0; idleTicks < 1200;) {
        if (!XPending(display)) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            struct timeval tick = {0, 100000};
            if (select(fd + 1, &readable, NULL, NULL, &tick) == 0) ++idleTicks;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
        if (attributes.width >= minWidth && attributes.height >= minHeight) return event.xmap.window;
    }
    return 0;
}

int main(int argc, char** argv) {
    const int onMap = argc == 5 && strcmp(argv[1], "--first-mapped") == 0 &&
                      (strcmp(argv[4], "close") == 0 || strcmp(argv[4], "escape") == 0);
    if (argc != 2 && !onMap) {
        fprintf(stderr, "usage: xclose WINDOW-ID\n       xclose --first-mapped WIDTH HEIGHT close|escape\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xclose: cannot open display\n");
        return 1;
    }
    if (!onMap) {
        sendClose(display, (Window)strtoul(argv[1], NULL, 0));
        XFlush(display);
        XCloseDisplay(display);
        return 0;
    }
    const Window window = waitFirstMapped(display, atoi(argv[2]), atoi(argv[3]));
    if (!window) {
        fprintf(stderr, "xclose: no window of %sx%s or more was mapped\n", argv[2], argv[3]);
        XCloseDisplay(display);
        return 1;
    }
    if (strcmp(argv[4], "close") == 0) {
        sendClose(display, window);
    } else {
        sendKey(display, window, KeyPress);
        sendKey(display, window, KeyRelease);
    }
    XFlush(display);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    printf("0x%lx %lld\n", (unsigned long)window, (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000);
    XCloseDisplay(display);
    return 0;
}
