// The game's command line: --scale N, --help, --version, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"

namespace {

struct LineCase {
    const char* name;
    std::vector<const char*> args;  // after the program's name
    bool accepted;
    // Checked only for accepted lines, where 0 means that no --scale was given; in the refused
    // cases the 0 is just a filler.
    int scale;
    bool help = false;
    bool version = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure, not the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineCase : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCase, IsReadOrRefusedWithAReason) {
    const LineCase& c = GetParam();
    // The program's name takes index 0, as it does in main, so the options under test start at
    // index 1.
    std::vector<const char*> argv = {"kazeru"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    CommandLine line;
    // 99 is outside the accepted range, so the Nothing case, which expects 0, passes only if
    // parseCommandLine sets the scale itself.
    line.scale = 99;
    std::string error;
    EXPECT_EQ(parseCommandLine(static_cast<int>(argv.size()), argv.data(), line, error), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(line.scale, c.scale);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

// The accepted scales run from 1 to 8, tested at both ends: 0 and 9 are refused, and 12 would slip
// through if only its first digit were read. Reading goes on after --help, so a later unknown
// option still refuses the whole line, and a scale given before --help is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCase,
    ::testing::Values(LineCase{"Nothing", {}, true, 0},  // the scale for the desktop
                      LineCase{"ScaleOne", {"--scale", "1"}, true, 1},
                      LineCase{"ScaleEight", {"--scale", "8"}, true, 8},
                      LineCase{"ScaleWithEquals", {"--scale=3"}, true, 3},
                      LineCase{"LastScaleCounts", {"--scale", "2", "--scale", "4"}, true, 4},
                      LineCase{"ScaleZero", {"--scale", "0"}, false, 0},
                      LineCase{"ScaleNine", {"--scale", "9"}, false, 0},
                      LineCase{"ScaleTwelve", {"--scale", "12"}, false, 0},
                      LineCase{"ScaleNotANumber", {"--scale", "two"}, false, 0},
                      LineCase{"ScaleMissing", {"--scale"}, false, 0},
                      LineCase{"ScaleEmpty", {"--scale="}, false, 0},
                      LineCase{"UnknownOption", {"--fullscreen"}, false, 0},
                      LineCase{"Help", {"--help"}, true, 0, true, false},
                      LineCase{"Version", {"--version"}, true, 0, false, true},
                      LineCase{"HelpAfterScale", {"--scale", "3", "--help"}, true, 3, true, false},
                      LineCase{"HelpThenUnknown", {"--help", "--verbose"}, false, 0},
                      LineCase{"ShortHelpIsUnknown", {"-h"}, false, 0},
                      LineCase{"VersionWithValue", {"--version=2"}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
