// The player's own keys: assignments refused for a good reason, the file's round
// trip, hostile files giving the defaults with a word on standard error, and what the
// fighter's controls see under a changed map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/KeyMap.h"
#include "support/TestDir.h"

namespace {

namespace fs = std::filesystem;

// All refusals run on one map. Checking isDefault() after each shows that a refused key changes
// nothing, so the next case starts from the defaults again.
TEST(KeyMap, RefusesAKeyTakenByAnotherActionOrKeptByTheGame) {
    KeyMap map;
    const struct {
        KeyMap::Action action;
        int key;
        const char* why;
    } cases[] = {
        {KeyMap::HighPunch, KEY_A, "A IS TAKEN BY STRAIGHT PUNCH"},
        {KeyMap::Left, KEY_RIGHT, "RIGHT IS TAKEN BY RIGHT"},
        {KeyMap::BackLeap, KEY_P, "P IS THE GAME'S OWN KEY"},
        {KeyMap::BackLeap, KEY_ESC, "ESC IS THE GAME'S OWN KEY"},
        {KeyMap::BackLeap, KEY_3, "3 IS THE GAME'S OWN KEY"},
        {KeyMap::BackLeap, 0, "THAT IS NO KEY"},
        {KeyMap::BackLeap, KEY_MAX, "THAT IS NO KEY"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(map.assign(c.action, c.key, why)) << c.why;
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(map.isDefault()) << c.why;
    }
    // Its own key again, or a free one, is taken.
    std::string why;
    // Q is already the high punch's key, and an action's own key does not count as taken. K then
    // replaces it.
    EXPECT_TRUE(map.assign(KeyMap::HighPunch, KEY_Q, why));
    EXPECT_TRUE(map.assign(KeyMap::HighPunch, KEY_K, why));
    EXPECT_EQ(map.key(KeyMap::HighPunch), KEY_K);
}

// An AZERTY player's map: the attacks where their letters are, A and Q swapped.
KeyMap azerty() {
    KeyMap map;
    // Without this the defaults would block the swap: the straight punch asks for Q while the high
    // punch still holds it, and assign() would refuse.
    map.clear();
    // Indexed by action, so the order must follow KeyMap::Action. An action added without a key
    // here would get 0, which assign() refuses, and the helper would report it.
    const int keys[KeyMap::kActions] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Q, KEY_A, KEY_Z,
                                        KEY_S, KEY_X, KEY_W, KEY_C, KEY_D};
    std::string why;
    for (int a = 0; a < KeyMap::kActions; ++a) EXPECT_TRUE(map.assign(static_cast<KeyMap::Action>(a), keys[a], why)) << why;
    return map;
}

TEST(KeyMap, SavedAndLoadedAgainAsItWas) {
    testsupport::ScopedWorkDir dir;
    const KeyMap mine = azerty();
    ASSERT_TRUE(mine.save());
    // Starts on the defaults, which differ from the saved map, so matching keys must have come
    // from the file.
    KeyMap loaded;
    testing::internal::CaptureStderr();
    loaded.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int a = 0; a < KeyMap::kActions; ++a) {
        EXPECT_EQ(loaded.key(static_cast<KeyMap::Action>(a)), mine.key(static_cast<KeyMap::Action>(a)));
    }
}

// translate() turns the player's key into the default key of the same action: Q becomes A, W
// becomes Z. Comparing the whole sets also shows that Q and W themselves are gone; a leftover Q
// would read as the high punch.
TEST(KeyMap, TheControlsSeeTheDefaultKeysOfTheActionsHeld) {
    const KeyMap map = azerty();
    platform::InputRecord in;
    in.hold({KEY_Q, KEY_W, KEY_F1});
    const platform::InputRecord out = map.translate(in);
    // Q is the straight punch now, W the foot sweep; F1 is no action's and stays.
    platform::InputRecord expected;
    expected.hold({KEY_A, KEY_Z, KEY_F1});
    EXPECT_EQ(out.held, expected.held);
}

struct HostileCase {
    const char* name;
    // A std::string, not a C string, because one case holds a zero byte.
    std::string content;
    const char* said;  // in the line on standard error
};

class HostileControls : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileControls, GiveTheDefaultsAndALineOnStandardError) {
    testsupport::ScopedWorkDir dir;
    const HostileCase& c = GetParam();
    // This content is only a marker: a directory takes the file's name, so there is something to
    // find but nothing to read.
    if (c.content == "<folder>") {
        fs::create_directory(KeyMap::kFileName);
    } else {
        testsupport::writeFile(KeyMap::kFileName, c.content);
    }
    // Starts from a changed map, so isDefault() below proves that load() put the defaults back and
    // did not just leave the map alone.
    KeyMap map = azerty();
    testing::internal::CaptureStderr();
    map.load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(map.isDefault());
    EXPECT_NE(err.find("controls.dat"), std::string::npos) << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    EXPECT_NE(err.find("default keys"), std::string::npos) << err;
    // The file is left as it was.
    if (c.content != "<folder>") {
        EXPECT_EQ(testsupport::readFile(KeyMap::kFileName).size(), c.content.size());
    }
}

// TwoActionsOneKey names only the high punch: its key 1 clashes with the default of the straight
// punch, which the file leaves out. HugeNumber does not fit in 64 bits. Binary gives its length
// because the string would otherwise end at the zero byte; 15 is 11 characters of text, three odd
// bytes and the literal's terminator. TooLong is one byte over the limit and made of comment
// signs, so only its length can be at fault.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileControls,
    ::testing::Values(
        HostileCase{"UnknownAction", "jump 30\n", "no action \"jump\""},
        HostileCase{"TwoActionsOneKey", "high-punch 1\n", "\"straight-punch\" and \"high-punch\" on one key"},
        HostileCase{"ActionTwice", "high-punch 37\nhigh-punch 38\n", "twice"},
        HostileCase{"KeyOutOfRange", "back-leap 200\n", "cannot be used"},
        HostileCase{"GamesOwnKey", "back-leap " + std::to_string(KEY_P) + "\n", "cannot be used"},
        HostileCase{"Negative", "back-leap -4\n", "no key number"},
        HostileCase{"HugeNumber", "back-leap 99999999999999999999\n", "no key number"},
        HostileCase{"NoNumber", "back-leap\n", "not an action and a key number"},
        HostileCase{"ExtraField", "back-leap 37 38\n", "not an action and a key number"},
        HostileCase{"Binary", std::string("back-leap 3\0\x01\xff", 15), "no text"},
        HostileCase{"TooLong", std::string(KeyMap::kMaxFileBytes + 1, '#'), "longer than"},
        HostileCase{"Folder", "<folder>", "cannot be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// The carriage returns must not spoil the number or make the blank line count as an entry.
TEST(KeyMap, APartialOrCommentedFileKeepsTheDefaultsOfTheRest) {
    testsupport::ScopedWorkDir dir;
    testsupport::writeFile(KeyMap::kFileName, std::string("# mine\r\n\r\nhigh-punch 37\r\n"));
    KeyMap map;
    map.load();
    EXPECT_EQ(map.key(KeyMap::HighPunch), 37);
    EXPECT_EQ(map.key(KeyMap::StraightPunch), KEY_A);
}

}  // namespace
