// The page of what RED knows: its rows by attack and side, the distances the player
// taught apart from the built-in ones, and how the distances are written.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "app/KnowledgePage.h"
#include "combat/Fighter.h"
#include "cpu/AttackKnowledge.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace {

std::vector<AttackInfo> recordsOf(const std::vector<std::string>& lines) {
    AttackKnowledge k;
    k.learnLines(lines);
    return k.records();
}

TEST(KnowledgePage, RowsByAttackWithTaughtDistancesApart) {
    // Built with the high punch at 24 and 36 in front and the foot sweep at 50 behind.
    const KnowledgePage page({"1:24:1:0:6", "1:36:1:0:6", "0:50:1:0:9"});
    // The player has landed the high punch at 30 in front (twice, RED walking and
    // standing), and the flying kick at 80 from behind; a built-in line read back with
    // another first field is still built in.  A fall stored as an attack by an older
    // game is no attack RED throws, and no row.
    const auto records = recordsOf({"1:24:1:0:6", "5:36:1:0:6", "0:50:1:0:9", "1:30:2:3:6", "1:30:1:0:6",
                                    "0:80:1:0:10", "1:42:3:2:17"});
    const std::vector<KnowledgePage::Row> rows = page.rows(records);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].move, MoveHighPunch);
    EXPECT_EQ(rows[0].frontBuiltIn, (std::vector<std::int32_t>{24, 36}));
    EXPECT_EQ(rows[0].frontTaught, (std::vector<std::int32_t>{30}));
    EXPECT_TRUE(rows[0].behindBuiltIn.empty() && rows[0].behindTaught.empty());
    EXPECT_EQ(rows[1].move, MoveFootSweep);
    EXPECT_EQ(rows[1].behindBuiltIn, (std::vector<std::int32_t>{50}));
    EXPECT_EQ(rows[2].move, MoveFlyingKick);
    EXPECT_EQ(rows[2].behindTaught, (std::vector<std::int32_t>{80}));
    EXPECT_TRUE(rows[2].frontBuiltIn.empty());
}

TEST(KnowledgePage, DistancesAreWrittenAsSpans) {
    struct SpanCase {
        std::vector<std::int32_t> distances;
        std::size_t maxChars;
        const char* text;
    };
    const SpanCase cases[] = {
        {{}, 24, ""},
        {{40}, 24, "40"},
        {{24, 36, 48, 75}, 24, "24-48,75"},  // 12 px apart is one run, 27 is not
        {{10, 30, 50, 70, 90, 110, 130}, 12, "10,30,50,70.."},
        {{100, 200}, 2, ".."},
    };
    for (const SpanCase& c : cases) {
        EXPECT_EQ(KnowledgePage::spans(c.distances, c.maxChars), c.text) << c.text;
    }
}

// The page as it shows over a black stage, kept for review; it writes in the taught
// colour only when the player taught something.
TEST(KnowledgePage, DrawsTaughtDistancesInTheirOwnColour) {
    const KnowledgePage page({"1:24:1:0:6", "1:36:1:0:6", "0:50:1:0:9", "1:60:1:0:2"});
    const BitmapPtr target(create_bitmap(640, 400));
    auto countTaughtInk = [&] {
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) n += getpixel(target.get(), x, y) == makecol(255, 210, 60);
        return n;
    };
    AttackKnowledge knowledge;
    knowledge.learnLines({"1:24:1:0:6", "1:36:1:0:6", "0:50:1:0:9", "1:60:1:0:2"});
    clear_to_color(target.get(), makecol(0, 0, 0));
    page.draw(target.get(), font, knowledge);
    const int legendOnly = countTaughtInk();
    knowledge.learn(true, 30, 2, MoveWalk, MoveHighPunch);
    knowledge.learn(false, 88, 1, MoveStand, MoveFlyingKick);
    clear_to_color(target.get(), makecol(0, 0, 0));
    page.draw(target.get(), font, knowledge);
    EXPECT_GT(countTaughtInk(), legendOnly);
    save_bmp((testsupport::outputDir() / "knowledge-page.bmp").c_str(), target.get(), nullptr);
}

}  // namespace
