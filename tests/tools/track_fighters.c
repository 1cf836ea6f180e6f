/* track_fighters WINDOW-ID TIMEOUT-MS: reads the game window every few milliseconds
 * and prints one line a read: the milliseconds since the start, the box of WHITE's gi
 * (205,205,205) and of RED's gi (207,3,7) on the floor band (y 250 .. 399) as
 * "left top right bottom" (-1 -1 -1 -1 when not seen), and the lit dots of WHITE's
 * and RED's boards.  A program reading the lines can tell a fighter in the air, how
 * fast it travels and when it scores, which screenshots taken in turn are too slow
 * for.  Ends when the time is up or the window goes away; exit 0. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "window_watch.h"

struct Box {
    int left, top, right, bottom;
};

static void grow(struct Box* b, int x, int y) {
    if (b->left < 0 || x < b->left) b->left = x;
    if (b->right < 0 || x > b->right) b->right = x;
    if (b->top < 0 || y < b->top) b->top = y;
    if (b->bottom < 0 || y > b->bottom) b->bottom = y;
}

/* A lit dot is a 10 x 10 picture with 18 pixels of its gold, in a row at y = 15. */
static int dots(XImage* image, int boardX) {
    int gold = 0;
    for (int y = 15; y < 25; ++y)
        for (int x = boardX; x < boardX + 60; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == 0xFFCC30) ++gold;
    return (gold + 9) / 18;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW-ID TIMEOUT-MS\n", argv[0]);
        return 2;
    }
    Display* display = openWatchedDisplay("track_fighters");
    if (!display) return 2;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const long start = nowMs();
    const long deadline = start + atol(argv[2]);
    while (!windowGone && nowMs() < deadline) {
        XImage* image = XGetImage(display, window, 0, 0, 640, 400, AllPlanes, ZPixmap);
        if (image) {
            struct Box white = {-1, -1, -1, -1};
            struct Box red = {-1, -1, -1, -1};
            for (int y = 250; y < 400; ++y)
                for (int x = 0; x < 640; ++x) {
                    const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
                    if (p == 0xCDCDCD) grow(&white, x, y);
                    if (p == 0xCF0307) grow(&red, x, y);
                }
            printf("%ld %d %d %d %d %d %d %d %d %d %d\n", nowMs() - start, white.left, white.top, white.right,
                   white.bottom, red.left, red.top, red.right, red.bottom, dots(image, 10), dots(image, 200));
            fflush(stdout);
            XDestroyImage(image);
        }
        const struct timespec pause = {0, 4000000L};
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    return 0;
}
