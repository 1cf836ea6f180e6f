/* What the tools that read the game window every few milliseconds share: the clock,
 * and a display whose errors say the window has gone (the game ended) rather than end
 * the tool. */
#ifndef KAZERU_WINDOW_WATCH_H
#define KAZERU_WINDOW_WATCH_H
#include <X11/Xlib.h>
#include <stdio.h>
#include <time.h>

static int windowGone = 0;

static int onError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    windowGone = 1;
    return 0;
}

static long nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

/* The display, with the error handler above; NULL, said on stderr, when it cannot be
 * opened. */
static Display* openWatchedDisplay(const char* tool) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "%s: cannot open the display\n", tool);
        return NULL;
    }
    XSetErrorHandler(onError);
    return display;
}
#endif
