#pragma once
// The player's keys: WHITE reads the held keys once per logic step of a bout.  Only a
// standing, unhurt fighter takes them; every held key acts in table order, so the last
// move started is the one that plays.
class Fighter;
namespace platform {
struct InputRecord;
}

void readFighterKeys(Fighter& white, const platform::InputRecord& input);
