/* watch_colour WINDOW-ID X Y W H R,G,B N TIMEOUT-MS OUT.ppm: reads the rectangle of the
 * window every few milliseconds until at least N of its pixels have exactly the colour
 * R,G,B, then writes the whole window as it was then to OUT.ppm.  For pictures that
 * show too briefly to be caught by taking screenshots in turn (the credits).
 * Exit 0 when seen, 1 when not seen within the time or the window went away first. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "window_watch.h"

static int countColour(XImage* image, unsigned long wanted) {
    int n = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == wanted) ++n;
    return n;
}

static int writePpm(XImage* image, const char* path) {
    FILE* out = fopen(path, "wb");
    if (!out) return 0;
    fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, out);
        }
    return fclose(out) == 0;
}

int main(int argc, char** argv) {
    unsigned r, g, b;
    if (argc != 10 || sscanf(argv[6], "%u,%u,%u", &r, &g, &b) != 3) {
        fprintf(stderr, "usage: %s WINDOW-ID X Y W H R,G,B N TIMEOUT-MS OUT.ppm\n", argv[0]);
        return 2;
    }
    Display* display = openWatchedDisplay("watch_colour");
    if (!display) return 2;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    const int wanted = atoi(argv[7]);
    const long deadline = nowMs() + atol(argv[8]);
    const unsigned long colour = ((unsigned long)r << 16) | ((unsigned long)g << 8) | b;
    while (!windowGone && nowMs() < deadline) {
        XImage* part = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        if (part) {
            const int seen = countColour(part, colour);
            XDestroyImage(part);
            if (seen >= wanted) {
                XWindowAttributes a;
                XImage* whole = XGetWindowAttributes(display, window, &a)
                                    ? XGetImage(display, window, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap)
                                    : NULL;
                const int written = whole && writePpm(whole, argv[9]);
                if (whole) XDestroyImage(whole);
                XCloseDisplay(display);
                return written ? 0 : 1;
            }
        }
        const struct timespec pause = {0, 5000000L};
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    fprintf(stderr, "watch_colour: %s not seen\n", argv[6]);
    return 1;
}
