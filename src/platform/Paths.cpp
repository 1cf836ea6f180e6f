#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Message.h"

namespace platform {
namespace {

// A save's temporary file is its name followed by this and six letters or digits
// (mkstemp's).
constexpr char kTempSuffix[] = ".tmp";
constexpr std::size_t kTempLetters = 6;

// Another copy's save takes milliseconds, a second or so with a million records on
// a slow disk; after this long the player is told what the game waits for.
constexpr int kLockWordMs = 3000;
constexpr int kLockStepMs = 10;

std::string folderOf(const std::string& local) {
    const std::size_t slash = local.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : local.substr(0, slash);
}

std::string baseName(const std::string& local) {
    const std::size_t slash = local.find_last_of('/');
    return slash == std::string::npos ? local : local.substr(slash + 1);
}

bool isTemporaryOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + kTempSuffix;
    if (name.size() != prefix.size() + kTempLetters || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string linkText(const std::string& link) {
    char target[4096];
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n < 0 ? std::string("?") : std::string(target, static_cast<std::size_t>(n));
}

// The file a save of local replaces: local itself, or where the chain of links that
// starts there ends.  Empty, and why set, for a link that leads nowhere.
std::string saveTarget(const std::string& local, std::string& why) {
    struct stat st {};
    if (lstat(local.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return local;
    char* resolved = realpath(local.c_str(), nullptr);
    if (!resolved) {
        const int error = errno;
        why = "it is a link to " + linkText(local) + ", which " +
              (error == ENOENT ? std::string("does not exist") : "cannot be reached: " + std::string(std::strerror(error)));
        return {};
    }
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// The folder whose lock guards saves of local: that of the file the save replaces.
std::string lockedFolder(const std::string& local) {
    std::string why;
    const std::string target = saveTarget(local, why);
    return folderOf(target.empty() ? local : target);
}

FileRead unreadable(FileRead r, const std::string& reason) {
    r.status = FileRead::Unreadable;
    r.bytes.clear();
    r.reason = reason;
    return r;
}

// Reads until the end of the file or maxBytes; false on a read error.
bool readUpTo(int fd, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    unsigned char chunk[65536];
    while (bytes.size() < maxBytes) {
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, maxBytes - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return true;
}

FileRead readFile(const std::string& path, std::size_t maxBytes, bool wholeOnly) {
    FileRead r;
    // Not blocking: a pipe in the save's place would otherwise hold the game until
    // something wrote to it.
    const int fd = open(localPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;
        return unreadable(r, std::strerror(errno));
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return unreadable(r, S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file");
    }
    r.status = FileRead::Read;
    const auto size = static_cast<std::size_t>(st.st_size);
    r.cut = size > maxBytes;
    if (r.cut && wholeOnly) {
        close(fd);
        return r;
    }
    r.bytes.reserve(std::min(size, maxBytes));
    bool ok = readUpTo(fd, maxBytes, r.bytes);
    // A file that grew since, or one whose size the system does not tell.
    unsigned char more;
    if (ok && !r.cut && r.bytes.size() == maxBytes) {
        const ssize_t n = read(fd, &more, 1);
        ok = n >= 0;
        r.cut = n > 0;
    }
    const int error = errno;
    close(fd);
    if (!ok) return unreadable(r, std::strerror(error));
    if (r.cut && wholeOnly) r.bytes.clear();
    return r;
}

}  // namespace

std::string localPath(const std::string& gameName) {
    std::string path = gameName;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool replaceFileAtomically(const std::string& path, const void* bytes, std::size_t size, std::string* whyNot) {
    const std::string local = localPath(path);
    std::string temp = local + kTempSuffix + std::string(kTempLetters, 'X');
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        if (whyNot) *whyNot = std::strerror(errno);
        return false;
    }

    const char* p = static_cast<const char*>(bytes);
    std::size_t left = size;
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Files the game writes are the user's own: readable by others, like fopen's.
    if (error == 0 && fchmod(fd, 0644) != 0) error = errno;
    // A full disk may only show here, when the data reach it.
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), local.c_str()) != 0) error = errno;
    if (error == 0) return true;
    std::remove(temp.c_str());
    if (whyNot) *whyNot = std::strerror(error);
    return false;
}

bool saveFile(const std::string& path, const void* bytes, std::size_t size) {
    std::string why;
    const std::string target = saveTarget(localPath(path), why);
    if (!target.empty() && replaceFileAtomically(target, bytes, size, &why)) return true;
    warn(path + " cannot be saved (" + why + "), and the file is left as it was");
    return false;
}

FileRead readFileStart(const std::string& path, std::size_t maxBytes) { return readFile(path, maxBytes, false); }

FileRead readFileUpTo(const std::string& path, std::size_t maxBytes) { return readFile(path, maxBytes, true); }

void warnFileKept(const std::string& path, const std::string& why, const std::string& instead) {
    warn(path + " " + why + ": " + instead + ", and the file is left as it is");
}

FolderLock::FolderLock(const std::string& path, Wait wait) {
    const std::string folder = lockedFolder(localPath(path));
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    for (int waited = 0; flock(fd, LOCK_EX | LOCK_NB) != 0;) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || wait == NotAtAll) {
            close(fd);
            fd = -1;
            return;
        }
        usleep(kLockStepMs * 1000);
        waited += kLockStepMs;
        if (waited == kLockWordMs) warn("waiting for another copy of the game to finish saving in " + folder);
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0) close(fd);  // and with it the lock
}

void removeLeftoverTemporaries(const std::string& path) {
    std::string why;
    const std::string target = saveTarget(localPath(path), why);
    if (target.empty()) return;  // said when it is saved
    const FolderLock lock(target, FolderLock::NotAtAll);
    if (!lock.held()) return;  // a temporary now may be another copy's save in progress
    const std::string folder = folderOf(target);
    const std::string base = baseName(target);
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    while (const dirent* e = readdir(d)) {
        if (!isTemporaryOf(e->d_name, base)) continue;
        const std::string name = folder + '/' + e->d_name;
        struct stat st {};
        if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(name.c_str());
    }
    closedir(d);
}

}  // namespace platform
