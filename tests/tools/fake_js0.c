/* A stand-in for the Linux joystick device, loaded into the game with LD_PRELOAD:
 * opening /dev/input/js0 opens the FIFO named by FAKE_JS_FIFO instead, the
 * JSIOCGAXES, JSIOCGBUTTONS, JSIOCGNAME and JSIOCGVERSION ioctls on it answer as a
 * pad with FAKE_JS_AXES axes and FAKE_JS_BUTTONS buttons (8 and 11 by default), and
 * reads of struct js_event come from the FIFO, written by the test.  While the file
 * named by FAKE_JS_UNPLUGGED exists the pad is gone: the device is not there and
 * reads fail as they do on a pulled plug. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/joystick.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

static int padFd = -1;

static int isPadPath(const char *path) { return path && strcmp(path, "/dev/input/js0") == 0; }

static int unplugged(void) {
    const char *marker = getenv("FAKE_JS_UNPLUGGED");
    return marker && access(marker, F_OK) == 0;
}

static int envInt(const char *name, int fallback) {
    const char *v = getenv(name);
    return v && *v ? atoi(v) : fallback;
}

static int openPad(void) {
    const char *fifo = getenv("FAKE_JS_FIFO");
    if (!fifo || unplugged()) {
        errno = ENOENT;
        return -1;
    }
    int (*realOpen)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
    padFd = realOpen(fifo, O_RDONLY | O_NONBLOCK);
    return padFd;
}

/* Everything but the pad goes to the real open or open64, the mode passed on when
 * the flags call for one. */
static int passOn(const char *symbol, const char *path, int flags, va_list ap) {
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    int (*real)(const char *, int, ...) = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, symbol);
    return real(path, flags, mode);
}

int open(const char *path, int flags, ...) {
    if (isPadPath(path)) return openPad();
    va_list ap;
    va_start(ap, flags);
    const int fd = passOn("open", path, flags, ap);
    va_end(ap);
    return fd;
}

int open64(const char *path, int flags, ...) {
    if (isPadPath(path)) return openPad();
    va_list ap;
    va_start(ap, flags);
    const int fd = passOn("open64", path, flags, ap);
    va_end(ap);
    return fd;
}

int access(const char *path, int mode) {
    if (isPadPath(path)) {
        if (getenv("FAKE_JS_FIFO") && !unplugged()) return 0;
        errno = ENOENT;
        return -1;
    }
    int (*realAccess)(const char *, int) = (int (*)(const char *, int))dlsym(RTLD_NEXT, "access");
    return realAccess(path, mode);
}

int ioctl(int fd, unsigned long request, ...) {
    va_list ap;
    va_start(ap, request);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if (fd == padFd && padFd >= 0) {
        if (request == JSIOCGAXES) {
            *(unsigned char *)arg = (unsigned char)envInt("FAKE_JS_AXES", 8);
            return 0;
        }
        if (request == JSIOCGBUTTONS) {
            *(unsigned char *)arg = (unsigned char)envInt("FAKE_JS_BUTTONS", 11);
            return 0;
        }
        if (request == JSIOCGVERSION) {
            *(unsigned int *)arg = 0x020100;
            return 0;
        }
        if (_IOC_TYPE(request) == 'j' && _IOC_NR(request) == _IOC_NR(JSIOCGNAME(0))) {
            const char name[] = "Kazeru Test Pad";
            const size_t room = _IOC_SIZE(request);
            if (room == 0) return 0;
            strncpy((char *)arg, name, room);
            ((char *)arg)[room - 1] = '\0';
            return (int)strlen((char *)arg);
        }
        errno = EINVAL;
        return -1;
    }
    int (*realIoctl)(int, unsigned long, void *) = (int (*)(int, unsigned long, void *))dlsym(RTLD_NEXT, "ioctl");
    return realIoctl(fd, request, arg);
}

ssize_t read(int fd, void *buf, size_t count) {
    if (fd == padFd && padFd >= 0 && unplugged()) {
        errno = ENODEV;
        return -1;
    }
    ssize_t (*realRead)(int, void *, size_t) = (ssize_t (*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
    const ssize_t n = realRead(fd, buf, count);
    /* A FIFO without a writer reads as its end: a pad with nothing new to say. */
    if (fd == padFd && n == 0) {
        errno = EAGAIN;
        return -1;
    }
    return n;
}
