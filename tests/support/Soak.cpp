#include "support/Soak.h"

#include <allegro.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "app/Game.h"
#include "cpu/AttackKnowledge.h"
#include "platform/Message.h"
#include "platform/Paths.h"
#include "platform/Tick.h"
#include "resources/AllegroPtr.h"
#include "support/TestDir.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using platform::FakeClock;

// The player's keys (ALT+ENTER is left out: it rests 300 ms of real time).
const int kFighterKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_A, KEY_Q, KEY_W,
                            KEY_S,    KEY_X,     KEY_Z,  KEY_C,    KEY_D, KEY_1, KEY_3};

std::string fileText(const fs::path& p) {
    const std::vector<unsigned char> bytes = readFile(p);
    return std::string(bytes.begin(), bytes.end());
}

class Soak {
public:
    explicit Soak(std::uint32_t seed) : random(seed) {
        fs::create_directory("data");
        for (const auto& e : fs::directory_iterator(runDir() / "data")) {
            if (e.path().filename() == "learned_attackinfo.txt") continue;
            fs::create_symlink(e.path(), fs::path("data") / e.path().filename());
        }
    }

    void run(std::uint64_t steps, SoakReport& report) {
        startGame(report);
        for (std::uint64_t i = 0; i < steps && report.failure.empty(); ++i) {
            step(report);
            if (!game->running()) {
                endGame(report);
                if (report.failure.empty()) startGame(report);
            }
        }
        if (report.failure.empty()) endGame(report);
    }

private:
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    void startGame(SoakReport& report) {
        game = std::make_unique<Game>(buffer.get());
        ++report.runs;
    }

    // Destroys the Game, which writes its files, and checks what it wrote.
    void endGame(SoakReport& report) {
        game.reset();
        input = platform::InputRecord{};
        checkKnowledge(report);
    }

    // RED's knowledge as written reads in again as the same records, and a Game
    // that only starts and ends leaves the file byte for byte as it was.
    void checkKnowledge(SoakReport& report) {
        const fs::path file = platform::localPath(AttackKnowledge::kLearnedFile);
        if (!fs::exists(file)) return;
        const std::string written = fileText(file);
        if (AttackKnowledge(nullptr).text() != written) {
            report.failure = "the knowledge file does not read in as it was written";
            return;
        }
        { Game again(buffer.get()); }
        if (fileText(file) != written) report.failure = "a Game that only started changed the knowledge file";
    }

    void step(SoakReport& report) {
        const GameState before = game->state();
        pressKeys();
        FakeClock::now += (report.steps % 3 == 0) ? 17 : 16;  // 60 steps a second
        game->update(input);
        ++report.steps;
        if (report.steps % 3 == 0) {
            const GameState drawnIn = game->state();
            game->draw();
            if (game->state() == drawnIn) checkFrame(report);
        }
        count(before, report);
    }

    // A stage frame is drawn over what the last one left, with the stage put back
    // only under the tiles that frame drew on.  So after any stage frame, every pixel
    // outside the tiles this frame drew on must be the stage's: one that is not was
    // left over from an earlier frame.  (A frame that ended its state is skipped.)
    void checkFrame(SoakReport& report) {
        const GameState state = game->state();
        if (state != Demo && state != Bout && state != NameEntry) return;
        game->stage().copyStage(stage.get(), 0, 0, stage->w, stage->h);
        constexpr int kTile = DirtyTiles::kTileSize;
        BITMAP* const drawn = buffer.get();
        const DirtyTiles& tiles = game->drawnTiles();
        for (int y = 0; y < drawn->h; ++y) {
            for (int x0 = 0; x0 < drawn->w; x0 += kTile) {
                if (tiles.marked(x0 / kTile, y / kTile)) continue;
                const int n = std::min(kTile, drawn->w - x0);
                const auto* a = reinterpret_cast<const std::uint32_t*>(drawn->line[y]) + x0;
                const auto* b = reinterpret_cast<const std::uint32_t*>(stage->line[y]) + x0;
                if (std::equal(a, a + n, b)) continue;
                const int x = x0 + static_cast<int>(std::mismatch(a, a + n, b).first - a);
                report.failure = "step " + std::to_string(report.steps) + ", state " +
                                 std::to_string(static_cast<int>(state)) + ": the pixel at " +
                                 std::to_string(x) + "," + std::to_string(y) + " is left over from an earlier frame";
                return;
            }
        }
    }

    void pressKeys() {
        // Fighter keys change now and then and are held a while, as a player's are.
        if (chance(0.08)) {
            for (const int k : kFighterKeys) input.held.reset(k);
            input.hold({kFighterKeys[pick(std::size(kFighterKeys))]});
            if (chance(0.3)) input.hold({kFighterKeys[pick(std::size(kFighterKeys))]});
        }
        input.held.set(KEY_F1, (game->state() != Bout && chance(0.01)) || chance(0.00005));
        input.held.set(KEY_SPACE, chance(0.01));
        input.held.set(KEY_ESC, chance(0.002));
        // The mouse wanders over the menu bar and clicks now and then.
        if (chance(0.05)) {
            input.pointer.x = pick(320);
            input.pointer.y = pick(120);
        }
        input.pointer.leftDown = game->menu().open && chance(0.02);
        // Letters and ENTER typed into the name entry.
        input.typed = 0;
        if (game->state() == NameEntry && game->highScores().entryActive && chance(0.05)) {
            const int letter = pick(26);
            input.typed = chance(0.15) ? (KEY_ENTER << 8) | '\r' : ((KEY_A + letter) << 8) | ('A' + letter);
        }
    }

    void count(GameState before, SoakReport& report) {
        const GameState state = game->state();
        const bool saluting = game->match().whiteSaluting();
        if (state == Bout && (before != Bout || saluting)) {
            // A bout begins with the salute; counted once, on its first step.
            if (!inSalute) ++report.bouts;
        }
        inSalute = state == Bout && saluting;
        if (state == Bout && before != Bout) ++report.games;
        if (state == NameEntry && before != NameEntry) ++report.nameEntries;
    }

    ScopedWorkDir folder;
    std::mt19937 random;
    BitmapPtr buffer{create_bitmap(640, 400)};
    BitmapPtr stage{create_bitmap(640, 400)};
    std::unique_ptr<Game> game;
    platform::InputRecord input;  // what the player holds, carried from step to step
    bool inSalute = false;
};

}  // namespace

SoakReport runSoak(std::uint64_t gameSeconds, std::uint32_t seed) {
    SoakReport report;
    platform::MessageRecorder messages;
    FakeClock::now = 1000;
    FakeClock::install();
    {
        Soak soak(seed);
        soak.run(gameSeconds * 60, report);
    }
    FakeClock::uninstall();
    report.messages = messages.texts();
    return report;
}

}  // namespace testsupport
