#pragma once
// The rules of a bout: on every animation step the referee looks at both fighters'
// shown pictures; a boxed picture is an attack, which the hit test decides.  A landed
// attack lights a dot, scores points, knocks the defender down and is announced; six
// dots win the bout.
#include <cstdint>
#include <functional>
#include <string>

class Fighter;
class Scoreboard;
class ScorePopupList;

// What a judgement sets off beyond the fighters, the boards and the popups.  The game
// fills in the calls of the pieces it has; an empty call is skipped.
struct RefereeCalls {
    std::function<void(const std::string& text, int seconds)> say;  // the sensei's bubble
    std::function<void(int index)> playSoundAt;                     // sound bank, by index
    std::function<bool()> goreOn;                                   // the "Bloody Gore" option
    std::function<void(int x, int y)> sprayBlood;                   // blood, when gore is on
    // RED remembers an attack of WHITE's that hit it.
    std::function<void(bool infront, int distance, int cursor, int defenderMove, int attackerMove)> learn;
};

// How a judgement ended the bout, if it did.
struct Verdict {
    bool whiteWonBout = false;
    bool redWonBout = false;
};

class Referee {
public:
    Referee(Fighter& white, Fighter& red, Scoreboard& whiteBoard, Scoreboard& redBoard,
            ScorePopupList& popups);

    Verdict judge();
    // The hit test with its consequences: RED's learning, the fall, the blood.
    bool testHit(Fighter& attacker, Fighter& defender);
    static std::int32_t points(const Fighter& first, const Fighter& second);

    RefereeCalls calls;

private:
    void judgeSingle(Fighter& attacker, Fighter& defender);
    void judgeExchange();
    void exchangePoint(Fighter& hit, const Fighter& scorer, Scoreboard& scorerBoard);
    Scoreboard& boardOf(const Fighter& f);
    Verdict endOfBout();
    void say(const std::string& text);
    void playHitSound();
    void playMissSound();

    Fighter& white;
    Fighter& red;
    Scoreboard& whiteBoard;
    Scoreboard& redBoard;
    ScorePopupList& popups;
};
