#pragma once
// File names as the game writes them ("data\gfx.bin", "data/precomp.bin",
// "settings.dat") denote files relative to the working directory on every platform.
#include <cstddef>
#include <string>

namespace platform {

// The name with every backslash turned into the platform's separator.
std::string localPath(const std::string& gameName);

// Writes bytes to path through a temporary file in the same folder that is renamed
// over the old one, so a crash or a full disk never leaves a half-written file.
// False when nothing was replaced (the old file, if any, is untouched).
bool replaceFileAtomically(const std::string& path, const void* bytes, std::size_t size);

}  // namespace platform
