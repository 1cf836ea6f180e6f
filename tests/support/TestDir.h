#pragma once
// Test helpers shared by the unit and window tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The folder with the generated data of this build (data/gfx.bin and the rest).
inline std::filesystem::path runDir() { return KAZERU_RUN_DIR; }
// Where tests leave screenshots and other output for review.
inline std::filesystem::path outputDir() { return KAZERU_TEST_OUTPUT_DIR; }

// Makes a fresh, empty working directory for one test and enters it; leaves and
// removes it afterwards.  withData makes data/ with a link to every file in data/ of
// the run folder, so the game finds its archives while everything it writes stays in
// the temporary folder.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(bool withData = false);
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

// Links only the run folder's tune (data/music.sid, and data/music.pcm, its pass
// rendered by the build) into the working directory's data/, for tests of the game
// without its other data: the demo and a new game start the music, and a missing
// tune ends the program.  Always true (so it can initialise a member).
bool linkTune();

// Bytes this process has read from files, pipes and sockets so far.
std::uint64_t bytesRead();

std::vector<unsigned char> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);
void writeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace testsupport
