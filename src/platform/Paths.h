#pragma once
// File names as the game writes them ("data\gfx.bin", "data/precomp.bin",
// "settings.dat") denote files relative to the working directory on every platform.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The name with every backslash turned into the platform's separator.
std::string localPath(const std::string& gameName);

// Writes bytes to path through a temporary file in the same folder that is renamed
// over the old one, so a crash or a full disk never leaves a half-written file.
// False when nothing was replaced (the old file, if any, is untouched); then whyNot,
// when given, says why in a few words.
bool replaceFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                           std::string* whyNot = nullptr);

// A save of one of the player's files (the options, the high scores, RED's
// knowledge): replaceFileAtomically, except that when path is a symbolic link the
// link's target is replaced (the new file is written beside it) and the link stays.
// A save that fails (a full disk, a folder that cannot be written, a link that leads
// nowhere) is said on standard error with the file and the reason, and the old file
// is left as it was.
bool saveFile(const std::string& path, const void* bytes, std::size_t size);

// What reading one of the game's files gave.
struct FileRead {
    enum Status { Read, Missing, Unreadable };
    Status status = Missing;
    std::vector<unsigned char> bytes;
    // The file holds more than was asked for.
    bool cut = false;
    // Why an existing file could not be read, in a few words.
    std::string reason;
};

// The first maxBytes of path (all of it when it is shorter).  Missing when there is
// no such file; Unreadable when there is one that cannot be opened or read, or that
// is no plain file (a folder, a pipe, a device): what it holds is unknown, so the
// game neither trusts it nor replaces it.  Never waits for a pipe's writer.
FileRead readFileStart(const std::string& path, std::size_t maxBytes);
// The same for a file that is used whole or not at all: one longer than maxBytes is
// cut and nothing of it is read.
FileRead readFileUpTo(const std::string& path, std::size_t maxBytes);

// Says on standard error that path is left as it is, why, and what the game does
// instead: "settings.dat cannot be read (Permission denied): the game starts with the
// default options, and the file is left as it is".
void warnFileKept(const std::string& path, const std::string& why, const std::string& instead);

// Held while it lives: an exclusive lock on the folder that path lies in (that of
// its target when path is a symbolic link), taken by every copy of the game around
// reading, merging and replacing its saves there and around clearing up their
// temporary files, so that copies take turns.  Waits for another copy's save however
// long it takes, saying so on standard error when that is more than a few seconds:
// a save made without the lock could throw away what the other copy saves.  held()
// is false when the folder cannot be locked at all (a file system without locks),
// and then the work goes on unlocked.
class FolderLock {
public:
    enum Wait { UntilFree, NotAtAll };
    explicit FolderLock(const std::string& path, Wait wait = UntilFree);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};

// Removes what a save of path that was cut off (the game killed, the machine off)
// left behind: the temporary files saveFile names after it, in its folder (that of
// its target when path is a symbolic link) only, and only plain files.  Nothing when another copy of the game is saving
// there and keeps the folder's lock.
void removeLeftoverTemporaries(const std::string& path);

}  // namespace platform
