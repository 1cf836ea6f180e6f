#pragma once
// What every fuzz target shares: Allegro without a display, a private working folder
// (the game reads and writes its files relative to it), message boxes swallowed, and
// a check that turns a broken promise into a crash libFuzzer records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Allegro (no display, 32-bit colour), a fresh temporary working folder with a data/
// folder in it (removed at exit), messages discarded.  Once per process.
void setUp();

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The whole file; empty when it is missing.
std::vector<std::uint8_t> readFile(const std::string& path);
void removeFile(const std::string& path);

[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzz

// Aborts with the condition's text when it does not hold (release builds too).
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(__FILE__, __LINE__, #cond))
