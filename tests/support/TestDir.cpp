#include "support/TestDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testsupport {

ScopedWorkDir::ScopedWorkDir(bool withData) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kazeru-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    if (withData) {
        // A folder of its own with a link to each file: what the game writes into
        // data/ (RED's learned knowledge) stays in the temporary folder.  What a game
        // played in the run folder learned is left out: tests start from the built-in
        // knowledge.
        std::filesystem::create_directory(dir_ / "data");
        for (const auto& e : std::filesystem::directory_iterator(runDir() / "data")) {
            if (e.path().filename() == "learned_attackinfo.txt") continue;
            std::filesystem::create_symlink(e.path(), dir_ / "data" / e.path().filename());
        }
    }
    std::filesystem::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
}

bool linkTune() {
    std::filesystem::create_directory("data");
    for (const char* name : {"music.sid", "music.pcm"}) {
        const std::filesystem::path from = runDir() / "data" / name;
        if (std::filesystem::exists(from)) std::filesystem::create_symlink(from, std::filesystem::path("data") / name);
    }
    return true;
}

std::uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

}  // namespace testsupport
