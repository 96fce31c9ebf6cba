/* Interrupts a program the moment its window shows: waits for the first top-level window of at
   least WIDTH x HEIGHT to be mapped, then asks it to close (a WM_DELETE_WINDOW client message, as
   a window manager's close button sends) or sends it an Escape key press and release. Reacting to
   the map itself, not to a poll, reaches a loading that lasts well under a second.
   Usage: xinterrupt WIDTH HEIGHT close|escape
   Prints the window's id and the wall-clock millisecond of sending; gives up after 120 s. */
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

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

/* A window may be gone by the time it is looked at (Wine maps and destroys helper windows): that
   is no error here, the next map is waited for. */
static int ignoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[3], "close") != 0 && strcmp(argv[3], "escape") != 0)) {
        fprintf(stderr, "usage: xinterrupt WIDTH HEIGHT close|escape\n");
        return 2;
    }
    const int minWidth = atoi(argv[1]), minHeight = atoi(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xinterrupt: cannot open display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    const int fd = ConnectionNumber(display);
    for (int waited = 0; waited < 1200;) {
        if (!XPending(display)) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            struct timeval tick = {0, 100000};
            if (select(fd + 1, &readable, NULL, NULL, &tick) == 0) ++waited;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
        if (attributes.width < minWidth || attributes.height < minHeight) continue;
        const Window window = event.xmap.window;
        if (argv[3][0] == 'c') {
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
    fprintf(stderr, "xinterrupt: no window of %dx%d or more was mapped\n", minWidth, minHeight);
    XCloseDisplay(display);
    return 1;
}
