// kazeru_fightplay: measured fights, headless on the generated data with a
// hand-driven clock at Speed "Normal" (scripts/red_figures.sh runs every one):
//   kite [GAMES] [SEED] [NEAREST FARTHEST]  the kite, RED's knowledge carried over
//   imitate [SEED]                          Q at close range taught, then the flying kick
//   passive SEED...                         a WHITE who never touches a key
//   passive-steroids SEED...                the same at Speed "On steroids"
//   strategies [GAMES] [SEED]               the kite beside other program players
// Prints tables in Markdown.
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "cpu/AttackKnowledge.h"
#include "support/FightPlay.h"

namespace {

using testsupport::FightLog;
using testsupport::FightSetup;

// Each cell brings only its closing bar, so the caller has to print the opening one: bouts of 3
// and 0 give " 3 | 0 |".
std::string boutsRow(const FightLog& log) {
    std::string row;
    for (const std::uint32_t b : log.whiteBoutsPerGame) row += " " + std::to_string(b) + " |";
    return row;
}

void printKite(const char* name, const FightLog& log) {
    std::printf("| %s |%s\n", name, boutsRow(log).c_str());
}

// Plays all the games first and prints afterwards, so every table and count below comes from the
// same log.
int kite(int games, std::uint32_t seed, int nearest, int farthest) {
    FightSetup setup;
    setup.games = static_cast<std::uint32_t>(games);
    // The time grows with the number of games, 3600 game seconds for each: 10 games get 36000. The
    // 64-bit factors keep the product from overflowing an int.
    setup.gameSeconds = 3600ull * static_cast<std::uint64_t>(games);
    setup.seed = seed;
    testsupport::KitePlayer player(nearest, farthest);
    const FightLog log = playFights(setup, player);
    std::printf("Kite with S from %d to %d px, seed %u: bouts WHITE won per game\n\n| game |", nearest, farthest,
                seed);
    for (int g = 1; g <= games; ++g) std::printf(" %d |", g);
    std::printf("\n|---|");
    for (int g = 0; g < games; ++g) std::printf("---|");
    std::printf("\n");
    printKite("bouts won", log);
    std::printf("| game seconds |");
    for (const double s : log.gameSeconds) std::printf(" %.0f |", s);
    std::printf("\n\nRED's S sweeps by game (thrown / landed):");
    // Games are numbered from 0 in the log, while the table heading above counts from 1; the first
    // pair printed here belongs to column 1.
    for (int g = 0; g < games; ++g) {
        int thrown = 0;
        int landed = 0;
        for (const auto& a : log.attacks) {
            if (a.game != static_cast<std::uint32_t>(g) || a.move != MoveSweepingKick) continue;
            ++thrown;
            // Counted only after the filter above, so landed cannot exceed thrown.
            landed += a.landed ? 1 : 0;
        }
        std::printf(" %d/%d", thrown, landed);
    }
    std::printf("\n%s\n", log.summary().c_str());
    return 0;
}

// RED's attacks from gaps within [nearest, farthest] in games from..to: how many, and
// how many of them were `move`, and of those how many landed.
struct Share {
    // Each count is a part of the one before it, so landed <= ofMove <= all.
    int all = 0;
    int ofMove = 0;
    // Filled by shareOf only; votesOf leaves it at 0, as it counts records and not attacks.
    int landed = 0;
};
// Both gap limits are inclusive, and games count from fromGame to the end of the log. Attacks
// without infront set are left out of all three counts, the total included.
Share shareOf(const FightLog& log, std::int32_t move, std::int32_t nearest, std::int32_t farthest,
              std::uint32_t fromGame) {
    Share s;
    for (const auto& a : log.attacks) {
        if (a.game < fromGame || a.gap < nearest || a.gap > farthest || !a.infront) continue;
        ++s.all;
        if (a.move != move) continue;
        ++s.ofMove;
        s.landed += a.landed ? 1 : 0;
    }
    return s;
}

// The votes of the knowledge in learnedFile for a facing WHITE at each gap of the
// range: the share of move among them.
Share votesOf(const std::string& learnedFile, std::int32_t move, std::int32_t nearest, std::int32_t farthest) {
    AttackKnowledge k;
    std::vector<std::string> lines;
    std::string line;
    for (const char c : learnedFile) {
        // A line is handed on only when its newline is met, so text after the last newline is not
        // learned.
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    k.learnLines(lines);
    Share s;
    for (const AttackInfo& r : k.records()) {
        if (!r.infront) continue;
        // A record votes once for each gap it is close enough to, not once in total: over gaps 28
        // to 38, one at distance 33 can add up to 11 votes. The sums are therefore larger than the
        // number of records.
        for (std::int32_t gap = nearest; gap <= farthest; ++gap) {
            if (std::abs(gap - r.distance) > AttackKnowledge::kDistanceSlack) continue;
            ++s.all;
            if (r.attackerMove == move) ++s.ofMove;
        }
    }
    return s;
}

std::string percent(int part, int whole) {
    // Nothing to compare shows as a dash, which also avoids dividing by zero. Otherwise 3 of 7
    // becomes "3 of 7 (43%)".
    if (whole == 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%d of %d (%.0f%%)", part, whole, 100.0 * part / whole);
    return text;
}

// One attack to teach: keys go to the player, move is what is then looked for in RED's attacks and
// records, and nearest to farthest is the gap range used for both.
struct Lesson {
    const char* name;
    std::vector<int> keys;
    std::int32_t move;
    std::int32_t nearest;
    std::int32_t farthest;
};

// Each lesson is measured twice from the same seed and starting knowledge, once with a WHITE who
// stays idle and once with one who teaches, so that the two runs can be set side by side. The
// lessons are not independent: the second starts from what RED knew at the end of the first.
int imitate(std::uint32_t seed) {
    const Lesson lessons[] = {{"Q at close range", {KEY_Q}, MoveHighPunch, 28, 38},
                              {"flying kick (UP+W)", {KEY_UP, KEY_W}, MoveFlyingKick, 78, 90}};
    constexpr std::uint32_t kGamesAfter = 3;
    std::string knowledge;  // empty: the built-in knowledge
    bool learned = false;
    std::printf("| attack, gaps | before: RED's attacks from there | after | votes before | votes after | "
                "records taught | RED's landed |\n|---|---|---|---|---|---|---|\n");
    for (const Lesson& lesson : lessons) {
        FightSetup before;
        before.games = kGamesAfter;
        before.gameSeconds = 1800;
        before.seed = seed;
        // False in the first lesson only, when there is no learned file to hand over yet.
        before.withLearnedFile = learned;
        before.learnedFile = knowledge;
        testsupport::TeacherPlayer idle(lesson.keys, lesson.nearest, lesson.farthest, 0);
        const FightLog was = playFights(before, idle);
        // The range is widened by 7 px at both ends, so 28..38 is counted as 21..45. The votes
        // further down use the unwidened range.
        const Share sWas = shareOf(was, lesson.move, lesson.nearest - 7, lesson.farthest + 7, 0);

        FightSetup teach = before;
        // One game more than the idle run: game 0 is for teaching, and shareOf below starts at
        // game 1, so both shares cover kGamesAfter games.
        teach.games = 1 + kGamesAfter;
        teach.gameSeconds = 3600;
        testsupport::TeacherPlayer teacher(lesson.keys, lesson.nearest, lesson.farthest, 5);
        const FightLog now = playFights(teach, teacher);
        const Share sNow = shareOf(now, lesson.move, lesson.nearest - 7, lesson.farthest + 7, 1);
        const Share vWas = votesOf(was.learnedFile, lesson.move, lesson.nearest, lesson.farthest);
        const Share vNow = votesOf(now.learnedFile, lesson.move, lesson.nearest, lesson.farthest);
        // Lines at the end of the teaching run less those at the end of the idle run, not less
        // those at the start of the lesson.
        const std::size_t taught =
            std::count(now.learnedFile.begin(), now.learnedFile.end(), '\n') -
            std::count(was.learnedFile.begin(), was.learnedFile.end(), '\n');
        std::printf("| %s, %d..%d px | %s | %s | %s | %s | %zu new of %d landed | %s |\n", lesson.name,
                    lesson.nearest, lesson.farthest, percent(sWas.ofMove, sWas.all).c_str(),
                    percent(sNow.ofMove, sNow.all).c_str(), percent(vWas.ofMove, vWas.all).c_str(),
                    percent(vNow.ofMove, vNow.all).c_str(), taught, teacher.landed(),
                    percent(sNow.landed, sNow.ofMove).c_str());
        // Carries the taught knowledge into the next lesson's setup, for its idle run and its
        // teaching run alike.
        knowledge = now.learnedFile;
        learned = true;
    }
    std::printf("\n(RED's attacks counted from gaps within 7 px of the taught ones, WHITE facing RED, in %u "
                "games of a WHITE who never touches a key; votes: records matching a gap, summed over the "
                "taught gaps)\n",
                kGamesAfter);
    return 0;
}

// Plays a separate run for every seed and prints its row at once; period is the only thing that
// differs between the two speeds offered by main.
int passive(const std::vector<std::uint32_t>& seeds, std::uint32_t period) {
    std::printf("Animation period %u ms\n\n", period);
    std::printf("| seed | RED won the game after (s) | RED's attacks | landed |\n|---|---|---|---|\n");
    for (const std::uint32_t seed : seeds) {
        const FightLog log = testsupport::playFights(600, seed, testsupport::WhitePlay::Idle, true, period);
        int landed = 0;
        for (const auto& a : log.attacks) landed += a.landed ? 1 : 0;
        std::printf("| %u | %.1f | %u | %d |\n", seed, log.firstRedWinSeconds, log.redAttacks, landed);
    }
    return 0;
}

int strategies(int games, std::uint32_t seed) {
    struct Kite {
        const char* name;
        int nearest;
        int farthest;
        int key;
    };
    // The rows for S give 0 as the key, where the others name theirs.
    const Kite kites[] = {{"S from 86 to 100", 86, 100, 0},     {"S from 70 to 85", 70, 85, 0},
                          {"S from 100 to 110", 100, 110, 0},   {"Z from 60 to 75", 60, 75, KEY_Z},
                          {"X from 40 to 55", 40, 55, KEY_X},   {"Q from 28 to 38", 28, 38, KEY_Q},
                          {"C from 60 to 80", 60, 80, KEY_C}};
    std::printf("Bouts WHITE won per game, %d games, RED's knowledge carried over, seed %u\n\n| player |", games,
                seed);
    for (int g = 1; g <= games; ++g) std::printf(" %d |", g);
    std::printf("\n|---|");
    for (int g = 0; g < games; ++g) std::printf("---|");
    std::printf("\n");
    for (const Kite& k : kites) {
        // A new setup with the same seed for every player, so no learned file is passed from one
        // row to the next and the rows stay comparable.
        FightSetup setup;
        setup.games = static_cast<std::uint32_t>(games);
        setup.gameSeconds = 3600ull * static_cast<std::uint64_t>(games);
        setup.seed = seed;
        testsupport::KitePlayer player(k.nearest, k.farthest, k.key);
        printKite(k.name, playFights(setup, player));
        // Output to a file or pipe is buffered in blocks; flushing shows each finished row while
        // the next player is still at work.
        std::fflush(stdout);
    }
    return 0;
}

// The fallback covers only a missing argument: text that is not a number becomes 0 through atoi.
int argOr(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

}  // namespace

// Exits with 2 for a missing or unknown measurement and with 1 when Allegro cannot start.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s kite|imitate|passive|strategies [...]\n", argv[0]);
        return 2;
    }
    // SYSTEM_NONE starts Allegro without a window system, so the fights run without a display.
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    const std::string what = argv[1];
    if (what == "kite") {
        // Without arguments this plays 10 games with seed 1 at gaps of 86 to 100. Arguments go by
        // position, so a range can be given only after games and seed.
        return kite(argOr(argc, argv, 2, 10), static_cast<std::uint32_t>(argOr(argc, argv, 3, 1)),
                    argOr(argc, argv, 4, 86), argOr(argc, argv, 5, 100));
    }
    if (what == "imitate") return imitate(static_cast<std::uint32_t>(argOr(argc, argv, 2, 1)));
    if (what == "passive" || what == "passive-steroids") {
        std::vector<std::uint32_t> seeds;
        for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<std::uint32_t>(std::atoi(argv[i])));
        if (seeds.empty()) seeds = {1, 2, 3, 19, 2024, 65535};
        return passive(seeds, what == "passive" ? testsupport::kSpeedNormal : testsupport::kSpeedOnSteroids);
    }
    if (what == "strategies") {
        return strategies(argOr(argc, argv, 2, 10), static_cast<std::uint32_t>(argOr(argc, argv, 3, 1)));
    }
    std::fprintf(stderr, "%s: unknown measurement %s\n", argv[0], argv[1]);
    return 2;
}
