/* panel_strut TOP BOTTOM: stands in for a desktop's panels: two dock windows across
 * the top and the bottom of the screen that reserve TOP and BOTTOM pixels
 * (_NET_WM_STRUT_PARTIAL), as a taskbar does, so the window manager takes them off
 * its work area.  Stays until killed. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void dock(Display* display, int top, int height) {
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int y = top ? 0 : DisplayHeight(display, screen) - height;
    const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, y, (unsigned)width, (unsigned)height,
                                         0, 0, 0x404040);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, w, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    (const unsigned char*)&type, 1);
    /* left, right, top, bottom, then the start and end of each along its edge */
    long strut[12] = {0};
    if (top) {
        strut[2] = height;
        strut[9] = width - 1;
    } else {
        strut[3] = height;
        strut[11] = width - 1;
    }
    XChangeProperty(display, w, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char*)strut, 12);
    XChangeProperty(display, w, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char*)strut, 4);
    XMapWindow(display, w);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s TOP BOTTOM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "panel_strut: cannot open the display\n");
        return 1;
    }
    dock(display, 1, atoi(argv[1]));
    dock(display, 0, atoi(argv[2]));
    XSync(display, False);
    for (;;) pause();
}
