// Bouts played through the Game with the real generated data, a hand-driven clock and
// held keys: the salute, the player's keys, points and the words that rise with them,
// a won bout, the next bout, and the end of the game.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "scene/Scoreboard.h"
#include "support/GameDriver.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;

// A popup's text as drawn: the ink at (x, y), its shadow two pixels right and down.
struct Box {
    int x1, y1, x2, y2;  // x2, y2 exclusive
    bool meets(const Box& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

Box boxOf(const ScorePopup& p, FONT* f) {
    const int y = static_cast<int>(p.y);
    return {p.x, y, p.x + text_length(f, p.text.c_str()) + 2, y + text_height(f) + 2};
}

bool isCue(const ScorePopup& p) { return p.text.rfind("RED LEARNS", 0) == 0; }

class GameBout : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 1000;
        FakeClock::install();
        game = std::make_unique<Game>(buffer.get());
        ASSERT_NE(game->match().whiteFighter().shownFrame(), nullptr) << "no fighter pictures in data/gfx.bin";
        game->startBout(true);
    }
    void TearDown() override {
        game.reset();
        FakeClock::uninstall();
    }

    // One animation step: the clock moves past the period, then three logic steps
    // (the first of them the animation step).
    void animationStep() {
        FakeClock::now += game->animationPeriodMs() + 1;
        for (int i = 0; i < 3; ++i) game->update(input);
    }
    void animationSteps(int n) {
        for (int i = 0; i < n; ++i) animationStep();
    }
    // The logic steps of "GAME OVER", until the game leaves the bout.
    void playOutTheGameOver() {
        for (int i = 0; i <= Game::kGameOverSteps && game->state() == Bout; ++i) game->update(input);
    }
    // WHITE, past the salutes, lands a high punch on RED from 30 px.
    void whiteLandsAPoint() {
        Fighter& white = game->match().whiteFighter();
        Fighter& red = game->match().redFighter();
        white.setX(300);
        red.setX(330);
        white.setMove(MoveHighPunch);
        animationSteps(6);
    }
    // Past the salutes RED, at five dots, sweeps WHITE from close by for its sixth
    // point: the game is over.
    void redTakesItsSixthPoint() {
        Fighter& white = game->match().whiteFighter();
        Fighter& red = game->match().redFighter();
        animationSteps(40);
        game->match().score().set(Side::Red, {0, 5, 0});
        white.setX(300);
        red.setX(320);
        red.setMove(MoveFootSweep);
        animationSteps(2);
    }
    // The pixels of colour c in the last frame.
    int pixelsOf(int c) const {
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) n += getpixel(buffer.get(), x, y) == c;
        return n;
    }
    // The colour at the middle of a board's dot as the last frame drew it.
    int dotColour(const Scoreboard& board, int dot) const {
        const int w = board.dotOn->w;
        return getpixel(buffer.get(), board.x + w * dot + w / 2, board.y + text_height(font) + 7 + board.dotOn->h / 2);
    }

    // The pixels of a fighter's gi, in its light tint, where the last frame drew it.
    int giOf(const Fighter& f, int tint) const {
        int gi = 0;
        for (int y = std::max(0, f.drawY()); y < 390; ++y)
            for (int x = std::max(0, f.drawX()); x < std::min(640, f.drawX() + f.pictureWidth()); ++x)
                gi += getpixel(buffer.get(), x, y) == tint;
        return gi;
    }
    int whiteGi() const { return giOf(game->match().whiteFighter(), makecol(205, 205, 205)); }
    int redGi() const { return giOf(game->match().redFighter(), makecol(207, 3, 7)); }

    testsupport::ScopedWorkDir dir{true};
    platform::MessageRecorder messages;
    BitmapPtr buffer{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    platform::InputRecord input;  // what the player holds
};

TEST_F(GameBout, OpensWithBothFightersSaluting) {
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    EXPECT_EQ(game->state(), Bout);
    EXPECT_EQ(white.x(), 120);
    EXPECT_EQ(white.facing(), Facing::Right);
    EXPECT_EQ(red.x(), 640 - 218);
    EXPECT_EQ(red.facing(), Facing::Left);
    input.hold({KEY_RIGHT});  // held through the salute: nothing until it ends
    animationSteps(39);
    EXPECT_TRUE(white.isSaluting());
    EXPECT_TRUE(red.isSaluting());
    EXPECT_EQ(white.x(), 120);
    animationStep();
    EXPECT_FALSE(white.isSaluting());
    EXPECT_EQ(white.move(), MoveWalk);  // the key acts on the first logic step after
    animationStep();
    EXPECT_EQ(white.x(), 128);
}

TEST_F(GameBout, RedOnlyWalksAndComesIn) {
    Fighter& red = game->match().redFighter();
    game->match().cpuOpponent().knowledge().clear();  // knowing no attack, RED only walks
    animationSteps(40);
    const std::int32_t start = red.x();
    animationSteps(12);
    EXPECT_EQ(red.x(), start - 80);  // two runs of five pictures
    EXPECT_EQ(red.facing(), Facing::Left);
}

TEST_F(GameBout, HeldPunchWinsTheBoutAndTheNextBoutBegins) {
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    input.hold({KEY_Q});
    int steps = 0;
    while (game->match().score().of(Side::White).belt == 0 && steps < 20000) {
        // RED forgets the punches it learns, so that it only walks into them.
        game->match().cpuOpponent().knowledge().clear();
        animationStep();
        ++steps;
    }
    ASSERT_EQ(game->match().score().of(Side::White).belt, 1) << "no bout won in " << steps << " animation steps";
    EXPECT_EQ(game->match().score().of(Side::Red).dots, 0);
    EXPECT_GT(game->match().score().of(Side::White).score, 0);
    EXPECT_EQ(white.belt(), 1);
    EXPECT_EQ(red.belt(), 1);
    EXPECT_EQ(game->match().score().of(Side::Red).belt, 1);  // RED's board names the yellow belt RED wears now
    EXPECT_TRUE(game->nextBoutPending());
    EXPECT_TRUE(white.isSaluting());
    // Once WHITE's salute is over, the next bout starts: places reset, the game kept.
    const std::int32_t score = game->match().score().of(Side::White).score;
    input.held.reset(KEY_Q);
    animationSteps(40);
    EXPECT_FALSE(game->nextBoutPending());
    EXPECT_EQ(game->state(), Bout);
    EXPECT_EQ(game->match().score().of(Side::White).score, score);
    EXPECT_EQ(white.belt(), 1);
    EXPECT_TRUE(white.isSaluting());
    EXPECT_EQ(white.x(), 120);
    EXPECT_EQ(red.x(), 640 - 218);
    EXPECT_EQ(white.paintedBeltColour(), makecol(227, 223, 62));  // yellow
}

TEST_F(GameBout, APointIsAnnouncedPoppedUpAndBleeds) {
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    game->settings().bloodyGore = 1;
    animationSteps(40);
    white.setX(300);
    red.setX(320);
    red.setMove(MoveFootSweep);
    animationSteps(2);
    ASSERT_EQ(game->match().score().of(Side::Red).dots, 1);
    EXPECT_EQ(game->stage().sensei().text, "POINT RED");
    EXPECT_EQ(game->match().popups().popups.size(), 1u);
    EXPECT_EQ(game->match().blood().sprays.size(), 1u);
    EXPECT_TRUE(white.isHit());
    EXPECT_EQ(white.holdCounter(), 98);  // set to 100, then one step of the fall
}

TEST_F(GameBout, RedsSixthPointEndsTheGame) {
    // WHITE has no score: nothing to enter in the table.
    game->match().cpuOpponent().knowledge().learn(true, 77, 3, MoveStand, MoveHighPunch);
    redTakesItsSixthPoint();
    EXPECT_EQ(game->match().score().of(Side::Red).belt, 1);
    EXPECT_TRUE(game->match().redFighter().isSaluting());
    // The game is over: what RED learned in it is in the file while the game still
    // runs, so a kill from here on loses none of it.
    const std::vector<unsigned char> saved = testsupport::readFile(AttackKnowledge::kLearnedFile);
    const std::string text(saved.begin(), saved.end());
    EXPECT_NE(text.find("1:77:3:0:6\n"), std::string::npos) << text;
    // "GAME OVER" for a moment over the bout, RED's six dots lit, then the demo.
    EXPECT_EQ(game->state(), Bout);
    EXPECT_EQ(game->stage().sensei().text, "RED WINS");
    ASSERT_GT(game->gameOverSteps(), 0);
    game->draw();
    save_bmp((testsupport::outputDir() / "game-over-frame.bmp").c_str(), buffer.get(), nullptr);
    EXPECT_EQ(dotColour(game->match().redBoardView(), 5), dotColour(game->match().redBoardView(), 0));
    EXPECT_NE(dotColour(game->match().redBoardView(), 5), dotColour(game->match().whiteBoardView(), 5));
    input.hold({KEY_F1});  // a new game waits for the name entry or the demo
    playOutTheGameOver();
    EXPECT_EQ(game->state(), Demo);
}

// A pause in the last moments of a lost game (P, or the window losing the focus)
// holds them: only "PAUSED" shows, not over "GAME OVER", which comes back after it.
TEST_F(GameBout, APauseInTheGameOverShowsOnlyItsOwnSign) {
    const int gameOverInk = makecol(230, 20, 20);
    const int pausedInk = makecol(255, 255, 0);
    redTakesItsSixthPoint();
    const std::int32_t left = game->gameOverSteps();
    ASSERT_GT(left, 0);
    game->update(platform::InputRecord{}.hold({KEY_P}));
    ASSERT_TRUE(game->paused());
    game->draw();
    save_bmp((testsupport::outputDir() / "game-over-paused.bmp").c_str(), buffer.get(), nullptr);
    EXPECT_EQ(pixelsOf(gameOverInk), 0);
    EXPECT_GT(pixelsOf(pausedInk), 500);
    game->update({});
    EXPECT_EQ(game->gameOverSteps(), left);
    game->update(platform::InputRecord{}.hold({KEY_P}));
    ASSERT_FALSE(game->paused());
    game->draw();
    EXPECT_GT(pixelsOf(gameOverInk), 500);
    EXPECT_EQ(pixelsOf(pausedInk), 0);
}

// WHITE's sixth point: its six dots lit through the salute, then the next bout opens
// with both boards at no dots, the score and belts carried on, and is called.
TEST_F(GameBout, TheNextBoutOpensWithNoDotsOnEitherBoard) {
    animationSteps(40);
    game->match().score().set(Side::White, {5000, 5, 0});
    game->match().score().set(Side::Red, {3000, 4, 0});
    whiteLandsAPoint();
    ASSERT_TRUE(game->nextBoutPending());
    EXPECT_EQ(game->stage().sensei().text, "WHITE WINS: YELLOW BELT");
    ASSERT_TRUE(game->match().whiteFighter().isSaluting());
    game->draw();
    save_bmp((testsupport::outputDir() / "salute-frame.bmp").c_str(), buffer.get(), nullptr);
    const Scoreboard& whiteBoard = game->match().whiteBoardView();
    const Scoreboard& redBoard = game->match().redBoardView();
    EXPECT_EQ(dotColour(whiteBoard, 5), dotColour(whiteBoard, 0));  // the sixth dot lit
    const int unlit = dotColour(redBoard, 5);  // RED had four
    EXPECT_NE(unlit, dotColour(redBoard, 0));
    const std::int32_t score = game->match().score().of(Side::White).score;

    animationSteps(40);
    ASSERT_FALSE(game->nextBoutPending());
    EXPECT_EQ(game->match().score().of(Side::White).dots, 0);
    EXPECT_EQ(game->match().score().of(Side::Red).dots, 0);
    EXPECT_EQ(game->match().score().of(Side::White).score, score);
    EXPECT_EQ(game->match().score().of(Side::Red).score, 3000);
    EXPECT_EQ(game->match().score().of(Side::White).belt, 1);
    EXPECT_EQ(game->stage().sensei().text, "BOUT 2");
    game->draw();
    for (int dot = 0; dot < 6; ++dot) {
        EXPECT_EQ(dotColour(whiteBoard, dot), unlit) << "WHITE's dot " << dot;
        EXPECT_EQ(dotColour(redBoard, dot), unlit) << "RED's dot " << dot;
    }
}

// A word beside RED when WHITE's attack is one RED could not throw from there before:
// not for an attack it knew from about that distance and side.
TEST_F(GameBout, RedSaysWhenItLearnsANewAttack) {
    // RED, knowing the records given, stands still and takes WHITE's high punch; the
    // learned record's distance and the cues beside RED.
    game->match().cpuOpponent().setComaMode(true);  // RED stands where it is put
    auto landWith = [&](const std::vector<AttackInfo>& known) {
        game->startBout(true);
        animationSteps(40);
        AttackKnowledge& knowledge = game->match().cpuOpponent().knowledge();
        knowledge.clear();
        for (const AttackInfo& r : known) knowledge.learn(r.infront, r.distance, r.defenderCursor, r.defenderMove, r.attackerMove);
        whiteLandsAPoint();
        EXPECT_EQ(game->match().score().of(Side::White).dots, 1);
        EXPECT_EQ(knowledge.records().size(), known.size() + 1);
        int cues = 0;
        for (const auto& popup : game->match().popups().popups) cues += popup->text == "RED LEARNS THE HIGH PUNCH";
        return std::pair{knowledge.records().back().distance, cues};
    };
    const auto [at, firstCues] = landWith({});
    EXPECT_EQ(firstCues, 1);  // knowing nothing
    animationSteps(3);
    game->draw();
    save_bmp((testsupport::outputDir() / "learning-cue-frame.bmp").c_str(), buffer.get(), nullptr);

    struct CueCase {
        const char* name;
        AttackInfo known;  // its distance counted from where the punch lands
        int cues;
    };
    const CueCase cases[] = {
        {"knowing it from about there", {true, 5, 1, MoveStand, MoveHighPunch}, 0},
        {"knowing it from behind only", {false, 0, 1, MoveStand, MoveHighPunch}, 1},
        {"knowing it from further away", {true, 20, 1, MoveStand, MoveHighPunch}, 1},
        {"knowing another attack from there", {true, 0, 1, MoveStand, MoveStraightPunch}, 1},
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.name);
        AttackInfo known = c.known;
        known.distance += at;
        EXPECT_EQ(landWith({known}).second, c.cues);
    }
}

// The page from the menu shows, over the bout, the high punch just taught in the
// taught colour; closing it goes back to the bout.
TEST_F(GameBout, KnowledgePageShowsWhatWasJustTaught) {
    auto taughtInk = [&] { return pixelsOf(makecol(255, 210, 60)); };
    animationSteps(40);
    testsupport::clickMenu(*game, menuid::Knowledge);
    ASSERT_EQ(game->state(), KnowledgeView);
    game->draw();
    const int before = taughtInk();  // the legend's
    game->update(platform::InputRecord{}.hold({KEY_SPACE}));
    ASSERT_EQ(game->state(), Bout);
    EXPECT_TRUE(game->paused());  // the bout waited under the page, and P goes on
    game->update(platform::InputRecord{}.hold({KEY_P}));
    ASSERT_FALSE(game->paused());
    game->match().cpuOpponent().setComaMode(true);
    whiteLandsAPoint();
    testsupport::clickMenu(*game, menuid::Knowledge);
    game->draw();
    save_bmp((testsupport::outputDir() / "knowledge-frame.bmp").c_str(), buffer.get(), nullptr);
    EXPECT_GT(taughtInk(), before);
    EXPECT_GT(whiteGi(), 100) << "the fighters are gone from under the page";
}

// Opened from the demo, the page shows over RED, who waits under it.
TEST_F(GameBout, KnowledgePageShowsOverTheDemo) {
    game->startDemo();
    animationSteps(60);  // RED has come in
    game->draw();
    ASSERT_GT(redGi(), 100);
    testsupport::clickMenu(*game, menuid::Knowledge);
    ASSERT_EQ(game->state(), KnowledgeView);
    game->draw();
    EXPECT_GT(redGi(), 100) << "RED is gone from under the page";
}

TEST_F(GameBout, AScoreThatEarnsAPlaceOpensTheNameEntry) {
    Fighter& white = game->match().whiteFighter();
    Fighter& red = game->match().redFighter();
    animationSteps(40);
    game->match().score().set(Side::Red, {0, 5, 2});
    game->match().score().set(Side::White, {123456, 0, 2});
    white.setX(300);
    red.setX(320);
    red.setMove(MoveFootSweep);
    animationSteps(2);
    playOutTheGameOver();
    ASSERT_EQ(game->state(), NameEntry);
    EXPECT_TRUE(game->highScores().entryActive);
    EXPECT_EQ(game->highScores().pendingScore, 123456);
    EXPECT_EQ(game->highScores().pendingBelt, 2);
    EXPECT_TRUE(game->highScores().enteredName.empty());
}

TEST_F(GameBout, BoutFrameShowsFightersBoardsAndTheHoldMeter) {
    animationSteps(40);
    // A point for WHITE, and the frame a few steps into RED's fall, kept for review.
    Fighter& red = game->match().redFighter();
    whiteLandsAPoint();
    ASSERT_EQ(game->match().score().of(Side::White).dots, 1);
    game->draw();
    save_bmp((testsupport::outputDir() / "bout-frame.bmp").c_str(), buffer.get(), nullptr);
    red.holdDown();
    game->draw();
    // The hold meter's frame under RED's board.
    EXPECT_EQ(getpixel(buffer.get(), 200, 26), makecol(255, 255, 255));
    EXPECT_EQ(getpixel(buffer.get(), 302, 29), makecol(255, 255, 255));
    EXPECT_GT(whiteGi(), 100);  // WHITE stands at x
}

TEST_F(GameBout, DemoGivesRedItsMovesWhenItStands) {
    game->startDemo();
    EXPECT_TRUE(game->match().whiteFighter().isHit());
    EXPECT_EQ(game->match().redFighter().x(), 650);
    // RED is still saluting from the bout's start: the demo waits for it to stand.
    animationSteps(39);
    EXPECT_EQ(game->match().demoIndex(), 0u);
    animationStep();
    EXPECT_EQ(game->match().redFighter().move(), MoveBackLeap);
    EXPECT_EQ(game->match().redFighter().facing(), Facing::Right);
    EXPECT_EQ(game->match().demoIndex(), 1u);
}

struct Landing {
    const char* name;
    std::int32_t move;
    bool right;  // WHITE faces right
    std::int32_t whiteX;
    std::int32_t gap;  // RED's x from WHITE's, along WHITE's facing
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2 << ")";
}

// RED, knowing nothing, takes each attack standing: from the first frame that shows
// both the cue and the number to the last, they do not meet, and neither is cut by
// the stage's edge.
TEST_F(GameBout, TheCueAndThePointsStayApartAndOnTheStage) {
    const Landing cases[] = {
        {"straight punch", MoveStraightPunch, true, 150, 28},
        {"roundhouse kick", MoveRoundhouseKick, true, 150, 40},
        {"low punch", MoveLowPunch, true, 150, 22},
        {"high punch", MoveHighPunch, true, 150, 20},
        {"sweeping kick", MoveSweepingKick, true, 150, 70},
        {"front kick", MoveFrontKick, true, 150, 35},
        {"foot sweep", MoveFootSweep, true, 150, 50},
        {"flying kick", MoveFlyingKick, true, 150, 90},
        {"jumping kick", MoveJumpingKick, true, 150, 38},
        {"turning kick", MoveTurningKick, true, 250, -70},
        {"high punch facing left", MoveHighPunch, false, 390, 20},
        {"flying kick facing left", MoveFlyingKick, false, 390, 90},
        {"turning kick facing left", MoveTurningKick, false, 250, -70},
        {"roundhouse kick, RED at the right edge", MoveRoundhouseKick, true, 500, 40},
        {"high punch, RED at the left edge", MoveHighPunch, false, 25, 25},
    };
    for (const Landing& c : cases) {
        SCOPED_TRACE(c.name);
        game->startBout(true);
        animationSteps(40);  // past the salutes
        Fighter& white = game->match().whiteFighter();
        Fighter& red = game->match().redFighter();
        game->match().cpuOpponent().setComaMode(true);  // RED stands where it is put
        game->match().cpuOpponent().knowledge().clear();
        white.standAt(facingRightIf(c.right), c.whiteX);
        const std::int32_t redX = c.whiteX + (c.right ? c.gap : -c.gap);
        red.standAt(facingRightIf(redX < c.whiteX), redX);  // facing WHITE
        white.setMove(c.move);
        for (int i = 0; i < 20 && game->match().score().of(Side::White).dots == 0; ++i) animationStep();
        ASSERT_EQ(game->match().score().of(Side::White).dots, 1) << "the attack did not land";

        int framesTogether = 0;
        bool good = true;  // the first fault ends the case
        while (good && framesTogether < 400) {
            std::vector<Box> cues, numbers;
            FONT* const f = game->match().popups().font;
            for (const auto& p : game->match().popups().popups) (isCue(*p) ? cues : numbers).push_back(boxOf(*p, f));
            if (cues.empty() || numbers.empty()) break;
            if (framesTogether == 0) {
                game->draw();  // kept for review
                save_bmp((testsupport::outputDir() / ("bout-words-" + std::to_string(&c - cases) + ".bmp")).c_str(),
                         buffer.get(), nullptr);
            }
            for (const Box& cue : cues) {
                const bool inside = cue.x1 >= 0 && cue.x2 <= 640;
                EXPECT_TRUE(inside) << "the cue " << cue << " is cut by the stage's edge";
                good = good && inside;
                for (const Box& n : numbers) {
                    EXPECT_FALSE(cue.meets(n)) << "frame " << framesTogether << ": cue " << cue << ", number " << n;
                    good = good && !cue.meets(n);
                }
            }
            ++framesTogether;
            FakeClock::now += 17;
            game->update(input);
        }
        if (good) {
            EXPECT_GT(framesTogether, 100);  // both up together for most of their time
        }
    }
}

}  // namespace
