/*
 * Routes random draws through one replaceable function pointer.
 */
#include "platform/Random.h"

#include <cstdlib>

namespace platform {
namespace {
RandSource randSource = nullptr;
}

int gameRand() { return randSource ? randSource() : std::rand(); }

void gameSrand(unsigned seed) {
    // With a source set, std::rand's own sequence stays where it was.
    if (!randSource) std::srand(seed);
}

void seedFromTime() { gameSrand(static_cast<unsigned>(std::time(nullptr))); }

void setRandSource(RandSource source) { randSource = source; }

}  // namespace platform
