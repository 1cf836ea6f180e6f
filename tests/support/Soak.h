#pragma once
// A headless soak of the whole game: the Game in a fresh folder whose data/ links to
// the generated files, a hand-driven clock running at one logic step per 1/60 s of
// game time, and random keys and mouse clicks on every step: bouts, new games, the
// menu, the name entry, and Quit (after which the next run starts, reading what the
// last one wrote).  It stops at the first thing that goes wrong.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct SoakReport {
    std::uint64_t steps = 0;       // logic steps run
    std::uint32_t runs = 0;        // Games constructed and destroyed
    std::uint32_t bouts = 0;       // bouts begun
    std::uint32_t games = 0;       // new games begun
    std::uint32_t nameEntries = 0;
    std::vector<std::string> messages;  // every message box the game showed
    std::string failure;                // empty when all went well
};

// Plays gameSeconds of game time; seed fixes the keys.
SoakReport runSoak(std::uint64_t gameSeconds, std::uint32_t seed);

}  // namespace testsupport
