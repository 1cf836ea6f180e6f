#pragma once
// A working folder for a headless Game in a benchmark: its data/ holds links to the
// run folder's generated files, so what the Game writes (settings, high scores, the
// learned knowledge) stays in the temporary folder, which goes afterwards.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace bench {

class GameFolder {
public:
    GameFolder() {
        startAllegro();
        namespace fs = std::filesystem;
        previous = fs::current_path();
        folder = fs::temp_directory_path() / ("kazeru-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder / "data");
        for (const auto& e : fs::directory_iterator(fs::path(KAZERU_RUN_DIR) / "data")) {
            if (e.path().filename() == "learned_attackinfo.txt") continue;
            fs::create_symlink(e.path(), folder / "data" / e.path().filename());
        }
        fs::current_path(folder);
    }
    ~GameFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(folder, ignored);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // Allegro without a display, 32-bit colour, once per process.
    static void startAllegro() {
        static const bool started = [] {
            if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) std::abort();
            set_color_depth(32);
            return true;
        }();
        (void)started;
    }

private:
    std::filesystem::path previous;
    std::filesystem::path folder;
};

}  // namespace bench
