// Pausing a bout, headless on the generated data with a hand-driven clock.  The same
// bout is played twice from the same random numbers: once straight through and once
// held for a long pause in the middle.  Without the paused steps the two runs must
// be the same step for step, and nothing may move while the pause lasts.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/Game.h"
#include "combat/Fighter.h"
#include "menu/MenuIds.h"
#include "platform/Message.h"
#include "platform/Random.h"
#include "platform/Tick.h"
#include "scene/Sensei.h"
#include "support/TestDir.h"

namespace {

using platform::FakeClock;
using platform::InputRecord;

constexpr std::uint32_t kStepMs = 17;  // a 60 Hz logic step

// What a player could see move on the stage, step by step.
struct Snapshot {
    std::int32_t whiteX, whiteMove;
    Facing whiteFacing;
    std::int32_t redX, redMove, seconds;
    std::uint32_t whiteCursor, redCursor;
    std::int32_t whiteDots, redDots, whiteScore;
    std::size_t popups, blood;
    float birdX;
    int popupY;
    int bloodY;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "white x " << s.whiteX << " move " << s.whiteMove << " facing " << static_cast<int>(s.whiteFacing) << " cursor " << s.whiteCursor
        << "; red x " << s.redX << " move " << s.redMove << " cursor " << s.redCursor << "; time " << s.seconds
        << "; dots " << s.whiteDots << "/" << s.redDots << " score " << s.whiteScore << "; popups " << s.popups
        << " at " << s.popupY << "; sprays " << s.blood << " at " << s.bloodY << "; bird " << s.birdX;
}

Snapshot snapshot(Game& game) {
    Match& m = game.match();
    const Fighter& w = m.whiteFighter();
    const Fighter& r = m.redFighter();
    return {w.x(), w.move(), w.facing(), r.x(), r.move(), m.elapsedSeconds(), w.pictureCursor(), r.pictureCursor(),
            m.score().of(Side::White).dots, m.score().of(Side::Red).dots, m.score().of(Side::White).score, m.popups().popups.size(),
            m.blood().sprays.size(), game.stage().bird().x,
            m.popups().popups.empty() ? 0 : static_cast<int>(m.popups().popups.front()->y),
            m.blood().sprays.empty() ? 0 : static_cast<int>(m.blood().sprays.back()->particles[0].y)};
}

// The same numbers in every run.
unsigned randState = 1;
int fixedRand() {
    randState = randState * 1103515245u + 12345u;
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

// WHITE's keys at step i of the script: a walk, then a punch now and then.
InputRecord script(int i) {
    InputRecord in;
    if (i >= 60 && i < 100) in.hold({KEY_RIGHT});
    if (i > 120 && i % 40 < 6) in.hold({KEY_A});
    return in;
}

class GamePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::install();
        platform::setRandSource(&fixedRand);
    }
    void TearDown() override {
        platform::setRandSource(nullptr);
        FakeClock::uninstall();
    }

    // A new bout in a fresh folder, the clock and the random numbers from the start.
    struct Run {
        Run() {
            FakeClock::now = 100000;
            randState = 1;
            game = std::make_unique<Game>(buffer.get());
            game->startBout(true);
        }
        void step(const InputRecord& in) {
            FakeClock::now += kStepMs;
            game->update(in);
        }
        testsupport::ScopedWorkDir dir{true};
        BitmapPtr buffer{create_bitmap(640, 400)};
        std::unique_ptr<Game> game;
    };

    InputRecord withP(InputRecord in) { return in.hold({KEY_P}); }

    platform::MessageRecorder messages;
};

TEST_F(GamePauseTest, APauseLosesNoStepAndDoublesNone) {
    constexpr int kSteps = 900, kPauseAt = 410, kPausedSteps = 600;  // no key is held at 410
    std::vector<Snapshot> straight;
    {
        Run a;
        for (int i = 0; i < kSteps; ++i) {
            a.step(script(i));
            straight.push_back(snapshot(*a.game));
        }
    }
    // The run must have something to lose: points, popups and both fighters moving.
    ASSERT_GT(straight.back().whiteDots + straight.back().redDots, 0);

    // Held by P, or by the page of what RED knows opened from the menu and closed with
    // SPACE, which leaves the bout paused; P goes on.
    struct Hold {
        const char* name;
        bool page;
    };
    for (const Hold hold : {Hold{"P", false}, Hold{"the knowledge page", true}}) {
        SCOPED_TRACE(hold.name);
        Run b;
        std::vector<Snapshot> paused;
        for (int i = 0; i < kPauseAt; ++i) {
            b.step(script(i));
            paused.push_back(snapshot(*b.game));
        }
        const Snapshot held = paused.back();
        // This step does nothing on the stage.
        if (hold.page) {
            // Chosen with the mouse: the step carries the command out.
            MenuBar& bar = b.game->menu();
            bar.open = true;
            bar.chosen = bar.findItem(menuid::Knowledge);
            b.step(script(kPauseAt));
        } else {
            b.step(withP(script(kPauseAt)));
        }
        ASSERT_TRUE(b.game->paused());
        for (int k = 0; k < kPausedSteps; ++k) {
            b.step(k % 100 < 50 ? InputRecord{}.hold({KEY_A, KEY_RIGHT}) : InputRecord{});
            ASSERT_EQ(snapshot(*b.game), held) << "moved during the pause, step " << k;
        }
        if (hold.page) {
            b.step(InputRecord{}.hold({KEY_SPACE}));
            ASSERT_EQ(b.game->state(), Bout);
            ASSERT_TRUE(b.game->paused());
            ASSERT_EQ(snapshot(*b.game), held);
        }
        b.step(InputRecord{});
        // P again: the bout goes on with the step the pause took.
        b.step(withP(script(kPauseAt)));
        EXPECT_FALSE(b.game->paused());
        paused.push_back(snapshot(*b.game));
        for (int i = kPauseAt + 1; i < kSteps; ++i) {
            b.step(script(i));
            paused.push_back(snapshot(*b.game));
        }
        ASSERT_EQ(paused.size(), straight.size());
        for (std::size_t i = 0; i < straight.size(); ++i) ASSERT_EQ(paused[i], straight[i]) << "step " << i;
    }
}

TEST_F(GamePauseTest, LosingTheFocusPausesUntilP) {
    Run r;
    for (int i = 0; i < 60; ++i) r.step({});
    InputRecord lost;
    lost.focusLost = true;
    r.step(lost);
    EXPECT_TRUE(r.game->paused());
    // Neither a second loss nor the focus coming back ends it; P does.
    r.step(lost);
    for (int i = 0; i < 30; ++i) r.step({});
    EXPECT_TRUE(r.game->paused());
    r.step(withP({}));
    EXPECT_FALSE(r.game->paused());
}

// ALT+ENTER maps the window anew, and the manager takes the focus away meanwhile: that
// loss does not pause; one after the switch has settled does.
TEST_F(GamePauseTest, TheFocusLostBySwitchingTheDisplayDoesNotPause) {
    Run r;
    for (int i = 0; i < 60; ++i) r.step({});
    InputRecord lost;
    lost.focusLost = true;
    r.step(InputRecord{}.hold({KEY_ALT, KEY_ENTER}));
    ASSERT_TRUE(r.game->settings().fullScreen);
    for (int i = 0; i < 10; ++i) r.step({});
    r.step(lost);
    EXPECT_FALSE(r.game->paused());
    for (int i = 0; i < 90; ++i) r.step({});
    r.step(lost);
    EXPECT_TRUE(r.game->paused());
}

TEST_F(GamePauseTest, HeldPKeepsOnePauseAndKeysHeldThroughItWaitForARelease) {
    Run r;
    for (int i = 0; i < 200; ++i) r.step({});  // the salutes are over
    for (int i = 0; i < 5; ++i) r.step(withP({}));
    EXPECT_TRUE(r.game->paused());
    r.step({});
    // A punch held while P resumes does not start until it is pressed again.
    r.step(withP(InputRecord{}.hold({KEY_A})));
    ASSERT_FALSE(r.game->paused());
    for (int i = 0; i < 5; ++i) r.step(InputRecord{}.hold({KEY_A}));
    EXPECT_EQ(r.game->match().whiteFighter().move(), MoveStand);
    r.step({});
    r.step(InputRecord{}.hold({KEY_A}));
    EXPECT_EQ(r.game->match().whiteFighter().move(), MoveStraightPunch);
}

TEST_F(GamePauseTest, OutsideABoutPAndTheFocusDoNothing) {
    Run r;
    r.game->startDemo();
    InputRecord lost = withP({});
    lost.focusLost = true;
    r.step(lost);
    EXPECT_FALSE(r.game->paused());
    EXPECT_EQ(r.game->state(), Demo);
}

TEST_F(GamePauseTest, TheMenuStillWorksWhilePaused) {
    Run r;
    r.step(withP({}));
    ASSERT_TRUE(r.game->paused());
    r.step(InputRecord{}.hold({KEY_ESC}));
    EXPECT_TRUE(r.game->menu().open);
    EXPECT_TRUE(r.game->music().paused());
    // F1 does not start another game under the pause.
    r.step(InputRecord{}.hold({KEY_F1}));
    EXPECT_TRUE(r.game->paused());
}

TEST_F(GamePauseTest, ThePausedFrameShowsTheSignOverTheStage) {
    Run r;
    for (int i = 0; i < 60; ++i) r.step({});
    r.game->draw();
    const BitmapPtr before(create_bitmap(640, 400));
    blit(r.buffer.get(), before.get(), 0, 0, 0, 0, 640, 400);
    r.step(withP({}));
    r.game->draw();
    int yellow = 0, changed = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int p = getpixel(r.buffer.get(), x, y);
            if (p == makecol(255, 255, 0)) ++yellow;
            if (p != getpixel(before.get(), x, y)) {
                ++changed;
                EXPECT_TRUE(y >= 110 && y < 250) << "changed outside the sign at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(yellow, 500);
    EXPECT_GT(changed, 0);
    save_bmp((testsupport::outputDir() / "paused.bmp").c_str(), r.buffer.get(), nullptr);
    // The sensei, calling the bout, keeps his bubble whole: the sign is under it.
    const Sensei& sensei = r.game->stage().sensei();
    ASSERT_EQ(sensei.text, "BOUT 1");
    ASSERT_NE(sensei.bubble, nullptr);
    int signOnBubble = 0;
    for (int y = Sensei::kBubbleY; y < Sensei::kBubbleY + sensei.bubble->h; ++y)
        for (int x = Sensei::kBubbleX; x < Sensei::kBubbleX + sensei.bubble->w; ++x)
            signOnBubble += getpixel(r.buffer.get(), x, y) != getpixel(before.get(), x, y);
    EXPECT_EQ(signOnBubble, 0);
}

}  // namespace
