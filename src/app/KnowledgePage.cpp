/*
 * Sorts RED's attack records into one row a move and paints them as a translucent table over
 * whatever the target already shows. The constructor stores the built-in pack as normalised lines,
 * and a record counts as taught when its own line is not among them. Drawing starts from the
 * knowledge's records: they are grouped into rows, each row's distances are shortened to text, and
 * the text is laid out in two columns with the taught distances first. Nothing is cached between
 * frames, so a change in the knowledge shows at the next draw.
 */
#include "app/KnowledgePage.h"

#include <algorithm>
#include <map>

#include "combat/MoveNames.h"
#include "cpu/AttackKnowledge.h"

namespace {

// Columns of the page and the height of its rows.  It begins under the scoreboards
// and, with every attack there is on it, ends over the fighters' heads: a bout
// waits under it in plain view.
constexpr int kLeft = 40;
constexpr int kFrontX = 210;
constexpr int kBehindX = 420;
constexpr int kFrameTop = 36;
constexpr int kTitleY = kFrameTop + 8;
constexpr int kTop = kFrameTop + 36;
constexpr int kRowHeight = 17;
constexpr std::size_t kColumnChars = 24;

// Made at each call because makecol packs a colour for the colour depth then in force; a constant
// set up before the graphics mode could hold the wrong value.
int taughtInk() { return makecol(255, 210, 60); }
int builtInInk() { return makecol(150, 140, 130); }

// Expects the list already sorted and keeps it so, dropping a repeated distance; spans relies on
// that order to find its runs.
void addSorted(std::vector<std::int32_t>& to, std::int32_t distance) {
    const auto at = std::lower_bound(to.begin(), to.end(), distance);
    if (at == to.end() || *at != distance) to.insert(at, distance);
}

// One column of a row: the taught distances first, in their colour, then the built-in ones.
void drawDistances(BITMAP* target, FONT* f, int x, int y, const std::vector<std::int32_t>& taught,
                   const std::vector<std::int32_t>& builtIn) {
    const std::string taughtText = KnowledgePage::spans(taught, kColumnChars);
    // The extra 1 is the space between the two texts, so 9 taught characters leave 14. The min
    // stops the unsigned subtraction from wrapping when the taught text fills the column.
    const std::size_t room = kColumnChars - std::min(kColumnChars, taughtText.size() + 1);
    const std::string builtText = KnowledgePage::spans(builtIn, room);
    textout_ex(target, f, taughtText.c_str(), x, y, taughtInk(), -1);
    const int after = taughtText.empty() ? 0 : text_length(f, (taughtText + " ").c_str());
    textout_ex(target, f, builtText.c_str(), x + after, y, builtInInk(), -1);
}

}  // namespace

KnowledgePage::KnowledgePage(const std::vector<std::string>& builtIn) {
    // Compared as the file writes them, so "5:62:..." and "1:62:..." are one record.
    for (const std::string& line : builtIn) {
        // A line that does not parse is skipped, so a record matching it would count as taught.
        if (const auto r = AttackKnowledge::parseLine(line)) builtInLines.insert(AttackKnowledge::formatLine(*r));
    }
}

bool KnowledgePage::taught(const AttackInfo& record) const {
    return builtInLines.count(AttackKnowledge::formatLine(record)) == 0;
}

std::vector<KnowledgePage::Row> KnowledgePage::rows(const std::vector<AttackInfo>& records) const {
    // The ordered map gives the rows their order by move number, and a move's row comes into being
    // with its first accepted record.
    std::map<std::int32_t, Row> byMove;
    for (const AttackInfo& r : records) {
        if (!throwable(r.attackerMove)) continue;  // kept in the file, never thrown
        Row& row = byMove[r.attackerMove];
        row.move = r.attackerMove;
        const bool fromPlayer = taught(r);
        if (r.infront) {
            addSorted(fromPlayer ? row.frontTaught : row.frontBuiltIn, r.distance);
        } else {
            addSorted(fromPlayer ? row.behindTaught : row.behindBuiltIn, r.distance);
        }
    }
    std::vector<Row> out;
    for (auto& [move, row] : byMove) out.push_back(std::move(row));
    return out;
}

// Each step is measured from the neighbouring distance, not from the start of the run, so a run
// may grow far wider than 12: 40, 50, 62, 80 gives "40-62,80".
std::string KnowledgePage::spans(const std::vector<std::int32_t>& distances, std::size_t maxChars) {
    std::string out;
    for (std::size_t i = 0; i < distances.size();) {
        std::size_t j = i;
        while (j + 1 < distances.size() && distances[j + 1] - distances[j] <= 12) ++j;
        std::string span = std::to_string(distances[i]);
        if (j > i) span += "-" + std::to_string(distances[j]);
        if (!out.empty()) span = "," + span;
        // The comma is already counted in the span, and a span goes in whole or not at all, so no
        // number is cut in the middle.
        if (out.size() + span.size() > maxChars) {
            out += "..";
            break;
        }
        out += span;
        i = j + 1;
    }
    return out;
}

void KnowledgePage::draw(BITMAP* target, FONT* font, const AttackKnowledge& knowledge) const {
    if (!target) return;
    // The parameter hides Allegro's global font, hence the :: to reach it as the fallback.
    FONT* const f = font ? font : ::font;
    const int paper = makecol(16, 12, 24);
    const int ink = makecol(236, 228, 206);
    const int redInk = makecol(230, 40, 30);

    const std::vector<Row> all = rows(knowledge.records());
    // The 40 pixels keep room for the legend below the rows. On a target 480 high, (480 - 72 - 40)
    // / 17 gives 21 rows; later moves are left out.
    const int rowsShown = std::min<int>(static_cast<int>(all.size()), (target->h - kTop - 40) / kRowHeight);
    // The 2 extra rows are the column headings and the legend; 21 rows put the lower edge at 473.
    const int bottom = kTop + kRowHeight * (rowsShown + 2) + 10;
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(0, 0, 0, 200);
    rectfill(target, kLeft - 20, kFrameTop, target->w - 21, bottom, paper);
    // Back to solid before the border, which would otherwise be blended like the panel.
    solid_mode();
    rect(target, kLeft - 20, kFrameTop, target->w - 21, bottom, redInk);

    textout_ex(target, f, "WHAT RED KNOWS", kLeft, kTitleY, redInk, -1);
    std::size_t fromPlayer = 0;
    // Counts every record, including those rows leaves out as not throwable, so the totals can
    // exceed what the table shows.
    for (const AttackInfo& r : knowledge.records()) fromPlayer += taught(r) ? 1 : 0;
    const std::string counts = std::to_string(knowledge.records().size()) + " RECORDS, " +
                               std::to_string(fromPlayer) + " TAUGHT BY YOU";
    textout_ex(target, f, counts.c_str(), kFrontX, kTitleY, ink, -1);

    textout_ex(target, f, "ATTACK", kLeft, kTop, ink, -1);
    textout_ex(target, f, "FROM IN FRONT", kFrontX, kTop, ink, -1);
    textout_ex(target, f, "FROM BEHIND", kBehindX, kTop, ink, -1);
    int y = kTop + kRowHeight;
    for (int i = 0; i < rowsShown; ++i, y += kRowHeight) {
        const Row& row = all[static_cast<std::size_t>(i)];
        textout_ex(target, f, moveName(row.move), kLeft, y, ink, -1);
        drawDistances(target, f, kFrontX, y, row.frontTaught, row.frontBuiltIn);
        drawDistances(target, f, kBehindX, y, row.behindTaught, row.behindBuiltIn);
    }
    y += 6;
    textout_ex(target, f, "TAUGHT BY YOU", kLeft, y, taughtInk(), -1);
    textout_ex(target, f, "BUILT IN", kLeft + text_length(f, "TAUGHT BY YOU   "), y, builtInInk(), -1);
    textout_ex(target, f, "DISTANCES IN PIXELS.  SPACE TO GO BACK", kFrontX + 40, y, ink, -1);
}
