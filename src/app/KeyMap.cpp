/*
 * Keeps which key the player uses for each fighting action, and turns what is held into the
 * default keys, so that code reading the result need only know those. One table gives each action
 * its word in the key file, its name on the screen and its default key. Keys change one at a time
 * through assign or all together through parse, and both refuse reserved keys and two actions on
 * one key. load and save carry the map between the key file and memory, and a file that cannot be
 * used leaves the defaults in place.
 */
#include "app/KeyMap.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/Paths.h"

namespace {

// The file word must hold no blank, since parse splits a line at blanks: "foot-sweep", not "foot
// sweep".
struct ActionInfo {
    const char* file;
    const char* screen;
    int key;
};

// The rows stand in the order of KeyMap::Action, whose value is the index here. An action moved in
// one place only would get another's name and key.
const ActionInfo kInfo[KeyMap::kActions] = {
    {"left", "LEFT", KEY_LEFT},
    {"right", "RIGHT", KEY_RIGHT},
    {"up", "UP (HOP)", KEY_UP},
    {"down", "LOW PUNCH", KEY_DOWN},
    {"straight-punch", "STRAIGHT PUNCH", KEY_A},
    {"high-punch", "HIGH PUNCH", KEY_Q},
    {"roundhouse-kick", "ROUNDHOUSE KICK", KEY_W},
    {"sweeping-kick", "SWEEPING KICK", KEY_S},
    {"front-kick", "FRONT KICK", KEY_X},
    {"foot-sweep", "FOOT SWEEP", KEY_Z},
    {"turning-kick", "TURNING KICK", KEY_C},
    {"back-leap", "BACK LEAP", KEY_D},
};

const ActionInfo& info(KeyMap::Action a) { return kInfo[static_cast<int>(a)]; }

}  // namespace

const char* KeyMap::fileName(Action a) { return info(a).file; }
const char* KeyMap::screenName(Action a) { return info(a).screen; }
int KeyMap::defaultKey(Action a) { return info(a).key; }

// The keys' names by Allegro's key numbers from 1 on, as the game's fonts can write
// them (Allegro's own names need the keyboard driver and differ by system).
namespace {
const char* const kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "PAD 0", "PAD 1", "PAD 2", "PAD 3", "PAD 4", "PAD 5", "PAD 6", "PAD 7", "PAD 8", "PAD 9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "ESC", "TILDE",
    "MINUS", "EQUALS", "BACKSPACE", "TAB", "OPENBRACE", "CLOSEBRACE", "ENTER", "COLON", "QUOTE",
    "BACKSLASH", "BACKSLASH2", "COMMA", "STOP", "SLASH", "SPACE", "INSERT", "DEL", "HOME",
    "END", "PGUP", "PGDN", "LEFT", "RIGHT", "UP", "DOWN", "PAD SLASH", "ASTERISK", "PAD MINUS",
    "PAD PLUS", "PAD DEL", "PAD ENTER", "PRTSCR", "PAUSE", "ABNT_C1", "YEN", "KANA", "CONVERT",
    "NOCONVERT", "AT", "CIRCUMFLEX", "COLON2", "KANJI", "PAD EQUALS", "BACKQUOTE", "SEMICOLON",
    "COMMAND", "UNKNOWN1", "UNKNOWN2", "UNKNOWN3", "UNKNOWN4", "UNKNOWN5", "UNKNOWN6",
    "UNKNOWN7", "UNKNOWN8", "LSHIFT", "RSHIFT", "LCONTROL", "RCONTROL", "ALT", "ALTGR", "LWIN",
    "RWIN", "MENU", "SCRLOCK", "NUMLOCK", "CAPSLOCK"
};
}  // namespace
// Key number 0 is no key and has no name, so the table is one shorter than KEY_MAX and keyName
// looks up scancode - 1: KEY_A, number 1, finds entry 0.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == KEY_MAX - 1);

std::string KeyMap::keyName(int scancode) {
    if (scancode <= 0 || scancode >= KEY_MAX) return "?";
    return kKeyNames[scancode - 1];
}

// Keys that no action may have; assign and parse both ask here. No default in kInfo may be among
// them, as reset does not check.
bool KeyMap::reserved(int scancode) {
    switch (scancode) {
    case KEY_ESC: case KEY_F1: case KEY_F2: case KEY_P: case KEY_ENTER: case KEY_ENTER_PAD:
    case KEY_SPACE: case KEY_ALT: case KEY_ALTGR: case KEY_1: case KEY_2: case KEY_3:
    case KEY_4: case KEY_5:
        return true;
    default:
        return false;
    }
}

KeyMap::KeyMap() { reset(); }

void KeyMap::reset() {
    for (int a = 0; a < kActions; ++a) keys[static_cast<std::size_t>(a)] = kInfo[a].key;
}

bool KeyMap::isDefault() const {
    for (int a = 0; a < kActions; ++a) {
        if (keys[static_cast<std::size_t>(a)] != kInfo[a].key) return false;
    }
    return true;
}

// Gives kActions when no action has the key, so test for that before using the result as an index.
KeyMap::Action KeyMap::actionOf(int scancode) const {
    for (int a = 0; a < kActions; ++a) {
        if (keys[static_cast<std::size_t>(a)] == scancode) return static_cast<Action>(a);
    }
    return kActions;
}

// On a refusal the map stays as it was and why holds words for the screen; on success why is not
// touched.
bool KeyMap::assign(Action a, int scancode, std::string& why) {
    if (scancode <= 0 || scancode >= KEY_MAX) {
        why = "THAT IS NO KEY";
        return false;
    }
    if (reserved(scancode)) {
        why = keyName(scancode) + " IS THE GAME'S OWN KEY";
        return false;
    }
    const Action other = actionOf(scancode);
    // Giving an action the key it already has is accepted. Two actions cannot swap directly: LEFT
    // is refused A while STRAIGHT PUNCH has it, so one must first move to a free key.
    if (other != kActions && other != a) {
        why = keyName(scancode) + " IS TAKEN BY " + screenName(other);
        return false;
    }
    keys[static_cast<std::size_t>(a)] = scancode;
    return true;
}

// Only the held keys are rewritten. With LEFT moved to J, holding J gives KEY_LEFT as well as J,
// while the left arrow itself no longer counts.
platform::InputRecord KeyMap::translate(const platform::InputRecord& input) const {
    if (isDefault()) return input;
    platform::InputRecord out = input;
    for (int a = 0; a < kActions; ++a) out.held.reset(static_cast<std::size_t>(kInfo[a].key));
    for (int a = 0; a < kActions; ++a) {
        // Asks input, not out, whose default keys were just cleared: with LEFT on A and STRAIGHT
        // PUNCH on the left arrow, out would show neither key as held.
        if (input.down(keys[static_cast<std::size_t>(a)])) out.held.set(static_cast<std::size_t>(kInfo[a].key));
    }
    return out;
}

// Writes every action, defaults too, in the form parse reads; an unchanged LEFT gives "left 82".
std::string KeyMap::serialise() const {
    std::string text = "# Kazeru's keys: an action and its Allegro key number a line\n";
    for (int a = 0; a < kActions; ++a) {
        text += kInfo[a].file;
        text += ' ';
        text += std::to_string(keys[static_cast<std::size_t>(a)]);
        text += '\n';
    }
    return text;
}

// Actions the text leaves out keep their defaults, and an empty text is valid. The lines go into a
// separate map, so any failure leaves this one at the defaults, never half read.
bool KeyMap::parse(std::string_view text, std::string& why) {
    reset();
    KeyMap read;
    bool seen[kActions] = {};
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& reason) {
        why = "line " + std::to_string(number) + ": " + reason;
        reset();
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a Windows line end, which would make a blank line
        // look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, code, extra;
        if (!(fields >> name >> code) || (fields >> extra)) return fail("not an action and a key number");
        int a = 0;
        while (a < kActions && name != kInfo[a].file) ++a;
        if (a == kActions) return fail("no action \"" + name + "\"");
        if (seen[a]) return fail("\"" + name + "\" twice");
        seen[a] = true;
        // At most three digits also keeps stoi from throwing on a number too large for an int.
        if (code.empty() || code.size() > 3 || code.find_first_not_of("0123456789") != std::string::npos)
            return fail("\"" + code + "\" is no key number");
        const int scancode = std::stoi(code);
        if (scancode <= 0 || scancode >= KEY_MAX || reserved(scancode)) return fail("key " + code + " cannot be used");
        read.keys[static_cast<std::size_t>(a)] = scancode;
    }
    // Two actions on one key are looked for once all are read (with the defaults of
    // those not named), so the order of the lines does not matter.
    for (int a = 0; a < kActions; ++a) {
        // The defaults count here: "left 1" alone fails, because straight-punch still has key 1,
        // the A.
        for (int b = a + 1; b < kActions; ++b) {
            if (read.keys[static_cast<std::size_t>(a)] == read.keys[static_cast<std::size_t>(b)]) {
                why = std::string("\"") + kInfo[a].file + "\" and \"" + kInfo[b].file + "\" on one key";
                return false;
            }
        }
    }
    keys = read.keys;
    return true;
}

// A missing file is normal and passes silently; any other trouble is reported on stderr and the
// game goes on with the defaults.
void KeyMap::load() {
    reset();
    const platform::FileRead file = platform::readFileUpTo(kFileName, kMaxFileBytes);
    if (file.status == platform::FileRead::Missing) return;
    std::string why;
    if (file.status == platform::FileRead::Unreadable) {
        why = "cannot be read (" + file.reason + ")";
    } else if (file.cut) {
        why = "is longer than " + std::to_string(kMaxFileBytes) + " bytes";
    } else if (file.bytes.end() != std::find(file.bytes.begin(), file.bytes.end(), 0)) {
        why = "is no text";
    } else if (parse(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()), why)) {
        return;
    } else {
        why = "is broken (" + why + ")";
    }
    std::fprintf(stderr, "%s %s: the game uses the default keys\n", kFileName, why.c_str());
}

// False means the keys were not written; the map in memory is unchanged either way.
bool KeyMap::save() const {
    const std::string text = serialise();
    return platform::replaceFileAtomically(kFileName, text.data(), text.size());
}
