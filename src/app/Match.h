#pragma once
// What is fought on the stage: WHITE and RED, the referee and the score it keeps,
// what its judgements set off, the two scoreboards, the score popups, the blood, the
// knockout stars and the on-screen time; and the demo, in which RED shows its moves
// alone.
#include <allegro.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BoutEffects.h"
#include "combat/BoutScore.h"
#include "combat/ComboBuffer.h"
#include "combat/Fighter.h"
#include "combat/Referee.h"
#include "cpu/CpuOpponent.h"
#include "scene/Anim.h"
#include "scene/BloodEffect.h"
#include "scene/BoxData.h"
#include "scene/ScorePopupList.h"
#include "scene/Scoreboard.h"

class AssetLoader;
class DirtyTiles;
class Sensei;
class Settings;

// How a judgement ended the bout, if it did.
struct Verdict {
    bool whiteWonBout = false;
    bool redWonBout = false;
};

class Match {
public:
    // loader has the graphics archive open.  The referee's lines go to sensei, its
    // sounds by label to playSound; gore follows settings.bloodyGore, coma mode starts
    // from settings.cpuComaMode.  The on-screen time counts from startTime (tick ms).
    Match(BITMAP* backBuffer, FONT* font, AssetLoader* loader, Sensei& sensei, const Settings& settings,
          std::function<void(const std::string& label)> playSound, std::uint32_t startTime);
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // A bout: the blood and popups cleared, both fighters at their places saluting,
    // both boards without dots, and for a new game the belts and scores from nothing.
    // The sensei calls the bout's number.
    void startBout(bool newGame);
    // The demo: RED comes in from beyond the right edge, WHITE is kept out of play.
    void startDemo();

    // The start of every logic step, at its time: the on-screen seconds, counted from
    // construction (after 10000 they start again), and the popups' time.
    void startStep(std::uint32_t now);
    // A pause of ticks milliseconds is over: the on-screen time, the popups and RED's
    // decision delay go on from where they stood.
    void resumeClocks(std::uint32_t ticks);

    // One animation step of a bout: the counts since the last hit, the referee, the
    // knockout stars, both fighters.  What the judgement did to the bout.
    Verdict boutAnimationStep();
    // One logic step of a bout: the blood (while gore is on), RED's thinking, the popups.
    void boutLogicStep(std::uint32_t now);
    // WHITE's command from the player's keys in this logic step of a bout, through
    // the buffer that lets UP+W and UP+S come up to 100 ms apart.
    FighterCommand commandFromPlayerKeys(const platform::InputRecord& input);
    // WHITE takes its command for this logic step of a bout.
    void commandWhite(const FighterCommand& command);
    // One animation step of the demo, and RED's next demo move once it stands.
    void demoAnimationStep();
    void nextDemoMove();

    // Drawn on the back buffer whose tiles are noted in tiles.
    void drawDemo(DirtyTiles& tiles) const;
    void drawBout(DirtyTiles& tiles);
    // On the open menu bar, in a bout: WHITE's picture cursor and the fighters' distance.
    void drawDiagnostics(FONT* font) const;

    bool whiteSaluting() const { return white->isSaluting(); }
    const BoutScore& score() const { return score_; }
    BoutScore& score() { return score_; }
    std::int32_t elapsedSeconds() const { return seconds; }

    Fighter& whiteFighter() { return *white; }
    Fighter& redFighter() { return *red; }
    // RED, the computer, which commands redFighter.
    CpuOpponent& cpuOpponent() { return *cpu; }
    const Fighter& whiteFighter() const { return *white; }
    const Fighter& redFighter() const { return *red; }
    const CpuOpponent& cpuOpponent() const { return *cpu; }
    const Scoreboard& whiteBoardView() const { return *whiteBoard_; }
    const Scoreboard& redBoardView() const { return *redBoard_; }
    BloodEffect& blood() { return *blood_; }
    ScorePopupList& popups() { return *popups_; }
    const Anim& knockoutStars() const { return *stars; }
    std::uint32_t demoIndex() const { return demoPosition; }

private:
    void drawFighters(DirtyTiles& tiles);
    static void drawFighter(DirtyTiles& tiles, const Fighter& f, int id);
    static void drawBoard(DirtyTiles& tiles, const Scoreboard& board, const Standing& standing, int id);
    void drawKnockoutStars(std::int32_t x, std::int32_t y) const;
    bool goreOn() const;
    // The fighters whose fall has just reached the floor.
    std::vector<BoutEvent> landings();

    BITMAP* backBuffer;
    FONT* font;
    const Settings& settings;
    std::unique_ptr<BloodEffect> blood_;
    std::unique_ptr<ScorePopupList> popups_;
    std::unique_ptr<Scoreboard> whiteBoard_;
    std::unique_ptr<Scoreboard> redBoard_;
    std::unique_ptr<BoxData> hitBoxes;  // shared by both fighters' pictures
    std::unique_ptr<Fighter> white;
    std::unique_ptr<Fighter> red;
    std::unique_ptr<CpuOpponent> cpu;
    std::unique_ptr<Anim> stars;
    BoutScore score_;
    std::unique_ptr<Referee> referee_;
    std::unique_ptr<BoutEffects> effects;
    ComboBuffer combo;  // UP+W and UP+S pressed within 100 ms of each other
    std::array<bool, 2> lying{};  // WHITE, RED: lying on the floor at the last step
    std::uint32_t clockBase = 0;
    std::int32_t seconds = 0;
    std::uint32_t demoPosition = 0;  // the next move of the demo list
};
