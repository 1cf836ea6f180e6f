#pragma once
// The one place where what the referee decided becomes what the player sees and hears:
// the sensei's words, the numbers that rise, blood, RED's learning and the sounds,
// which are played by their names in the sound bank.
#include <functional>
#include <string>
#include <vector>

#include "combat/BoutEvent.h"

class BloodEffect;
class AttackKnowledge;
class Fighter;
class ScorePopupList;
class Sensei;

class BoutEffects {
public:
    struct Pieces {
        Sensei& sensei;
        ScorePopupList& popups;
        BloodEffect& blood;
        AttackKnowledge& redKnowledge;                     // learns WHITE's attacks
        const Fighter& red;                                // beside whom the cue is said
        std::function<bool()> goreOn;                      // the "Bloody Gore" option
        std::function<void(const std::string&)> playSound;  // by the sound's label
    };
    explicit BoutEffects(Pieces pieces);

    // The events of one judgement, in their order (the random picks of blood and
    // sounds come in that order too).
    void apply(const std::vector<BoutEvent>& events);

    // What the sensei says at a bout's end: "WHITE WINS: YELLOW BELT", "RED WINS".
    static std::string winnerLine(Side winner, std::int32_t belt);
    // The word beside RED when it learns an attack: "RED LEARNS THE FLYING KICK".
    static std::string learnedLine(std::int32_t move);

private:
    void point(const BoutEvent& e);
    void fall(const BoutEvent& e);
    bool learn(const BoutEvent& e);
    void play(const char* const* labels, int count);

    Pieces pieces;
};
