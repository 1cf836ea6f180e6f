/* grab_check: whether some other program holds the keyboard or the pointer grabbed.
 * Tries to grab both on the root window and lets go at once; prints "free" and exits
 * 0 when both could be had, else names what is held and exits 1. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "grab_check: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                     CurrentTime);
    if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    if (keyboard == GrabSuccess && pointer == GrabSuccess) {
        puts("free");
        return 0;
    }
    printf("%s%s\n", keyboard == GrabSuccess ? "" : "keyboard grabbed ", pointer == GrabSuccess ? "" : "pointer grabbed");
    return 1;
}
