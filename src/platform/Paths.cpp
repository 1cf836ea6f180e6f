#include "platform/Paths.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string localPath(const std::string& gameName) {
    std::string path = gameName;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool replaceFileAtomically(const std::string& path, const void* bytes, std::size_t size) {
    const std::string local = localPath(path);
    std::string temp = local + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;

    const char* p = static_cast<const char*>(bytes);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Files the game writes are the user's own: readable by others, like fopen's.
    if (ok) ok = fchmod(fd, 0644) == 0;
    if (ok) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = std::rename(temp.c_str(), local.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace platform
