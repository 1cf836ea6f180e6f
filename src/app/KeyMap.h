#pragma once
// The player's own keys for WHITE's moves, kept in controls.dat beside settings.dat
// (which keeps its layout).  Each action has one key and no key serves two actions;
// the game's own keys (ESC, F1, F2, P, ENTER, SPACE, ALT and the belt keys 1 to 5)
// cannot be taken.  The fighter's controls go on reading the default keys: the map
// turns what the player holds into them.
//
// The file is text, a line an action: its name and the Allegro key number, as
// "high-punch 17".  A file that cannot be read whole and sound (unknown names, keys
// out of range or taken twice, anything but those lines, more than 4 KiB) gives the
// defaults and a line on standard error; the file is then left as it is.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Input.h"

class KeyMap {
public:
    static constexpr const char* kFileName = "controls.dat";
    static constexpr std::size_t kMaxFileBytes = 4096;

    enum Action : int {
        Left, Right, Up, Down, StraightPunch, HighPunch, Roundhouse, SweepingKick,
        FrontKick, FootSweep, TurningKick, BackLeap, kActions
    };

    // The action's name in the file ("high-punch") and on the screen ("HIGH PUNCH").
    static const char* fileName(Action a);
    static const char* screenName(Action a);
    static int defaultKey(Action a);
    // The key's name as the screens write it ("Q", "UP", "PAD 3" never: keys only).
    static std::string keyName(int scancode);
    // Keys the game keeps for itself.
    static bool reserved(int scancode);

    KeyMap();  // the default keys

    int key(Action a) const { return keys[static_cast<std::size_t>(a)]; }
    // The action using scancode, or kActions for none.
    Action actionOf(int scancode) const;
    // Sets the action's key; false, with the word to show in why, when the key is the
    // game's own or another action's.  The map is unchanged then.
    bool assign(Action a, int scancode, std::string& why);
    void reset();
    // No action has a key: the start of a round in which the player gives each its key.
    void clear() { keys.fill(0); }
    bool isDefault() const;

    // What the fighter's controls are to see: each action's key held reads as that
    // action's default key; the other keys stay as they are.
    platform::InputRecord translate(const platform::InputRecord& input) const;

    std::string serialise() const;
    // The map read from text; false, with the reason, for anything that is not a whole
    // and sound map (the map is then the defaults).
    bool parse(std::string_view text, std::string& why);

    // From controls.dat: missing gives the defaults silently; broken or unreadable,
    // the defaults and a line on standard error.
    void load();
    // To controls.dat through a temporary file; false when it could not be written.
    bool save() const;

private:
    std::array<int, kActions> keys{};
};
