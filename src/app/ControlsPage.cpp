/*
 * Paints the page from one table of lines, whose index decides the cell and whose move decides the
 * picture. For each line, draw takes the box from cellOf, has the picture scaled into its left
 * part and sets the text from keysOf beside it, then writes the words at the bottom. Nothing is
 * kept between calls: key map, fighter and message are handed in, so a changed key shows at the
 * next drawing.
 */
#include "app/ControlsPage.h"

#include <algorithm>
#include <array>

#include "combat/Fighter.h"
#include "scene/Anim.h"

namespace {

// One past the last real action; keysOf tests for it before it looks up a second name.
constexpr KeyMap::Action kNone = KeyMap::kActions;
// The count must match the rows: one row too few leaves a zeroed line whose null action draw would
// pass to textout_ex.
const std::array<ControlLine, 13> kMoveLines{{
    {KeyMap::Left, KeyMap::Right, '/', "TURN, WALK", MoveWalk},
    {KeyMap::Up, kNone, 0, "HOP", MoveHop},
    {KeyMap::Down, kNone, 0, "LOW PUNCH", MoveLowPunch},
    {KeyMap::StraightPunch, kNone, 0, "STRAIGHT PUNCH", MoveStraightPunch},
    {KeyMap::HighPunch, kNone, 0, "HIGH PUNCH", MoveHighPunch},
    {KeyMap::Roundhouse, kNone, 0, "ROUNDHOUSE KICK", MoveRoundhouseKick},
    {KeyMap::Up, KeyMap::Roundhouse, '+', "FLYING KICK", MoveFlyingKick},
    {KeyMap::SweepingKick, kNone, 0, "SWEEPING KICK", MoveSweepingKick},
    {KeyMap::Up, KeyMap::SweepingKick, '+', "JUMPING KICK", MoveJumpingKick},
    {KeyMap::FrontKick, kNone, 0, "FRONT KICK", MoveFrontKick},
    {KeyMap::FootSweep, kNone, 0, "FOOT SWEEP", MoveFootSweep},
    {KeyMap::TurningKick, kNone, 0, "TURNING KICK", MoveTurningKick},
    {KeyMap::BackLeap, kNone, 0, "BACK LEAP", MoveBackLeap},
}};

const char* const kTitle = "CONTROLS";
const char* const kGameKeys1 = "F1 NEW GAME   P PAUSE   ESC MENU   SPACE SKIP THE TITLE";
const char* const kGameKeys2 = "ALT+ENTER FULL SCREEN   1 TO 5 BELT COLOUR";
const char* const kBack = "F2 OR ESC GO BACK, F3 CHANGES THE KEYS, F4 THE DEFAULT KEYS";

constexpr int kColumns = 3;
constexpr int kCellW = 206;
constexpr int kCellH = 60;
constexpr int kTop = 30;
constexpr int kLeft = 11;
constexpr int kPictureBox = 56;  // the largest side of a move's picture on the page

// The picture that best shows a move: the one that strikes (it carries a hit box),
// else the middle one.
const AnimFrame* showingFrame(const Anim& anim) {
    if (anim.frameCount() == 0) return nullptr;
    for (std::uint32_t i = 0; i < anim.frameCount(); ++i) {
        const AnimFrame* f = anim.frameAt(i);
        if (f->hasRect && f->bitmap) return f;
    }
    // Indices start at 0, so four frames and five frames both give index 2.
    return anim.frameAt(anim.frameCount() / 2);
}

// The move's picture shrunk to fit the box at (x, y), standing on its bottom, facing
// right as WHITE starts.
void drawPicture(BITMAP* target, const Fighter& white, std::int32_t move, int x, int y) {
    const AnimFrame* frame = showingFrame(white.moveAnim(move));
    if (!frame) return;
    // Mirrored in a copy in WHITE's colours: stretch_sprite draws as stored (facing left).
    const BitmapPtr pic = white.paintedPicture(*frame, true);
    if (!pic) return;
    const int longest = std::max(pic->w, pic->h);
    // The longer side becomes 56 and the other follows: 80 x 112 gives 40 x 56, centred 8 pixels
    // in. A small picture is enlarged by the same rule, and max keeps a very thin one at least a
    // pixel wide.
    const int w = std::max(1, pic->w * kPictureBox / longest), h = std::max(1, pic->h * kPictureBox / longest);
    stretch_sprite(target, pic.get(), x + (kPictureBox - w) / 2, y + kPictureBox - h, w, h);
}

}  // namespace

std::span<const ControlLine> ControlsPage::moveLines() { return kMoveLines; }

std::string ControlsPage::keysOf(const ControlLine& line, const KeyMap& keys) {
    // A key not given yet (while the player gives them) shows as a dash.
    auto name = [&](KeyMap::Action a) { return keys.key(a) ? KeyMap::keyName(keys.key(a)) : std::string("-"); };
    std::string text = name(line.first);
    if (line.second != kNone) text += line.joiner + name(line.second);
    return text;
}

ControlsPage::Cell ControlsPage::cellOf(std::size_t line) {
    const int column = static_cast<int>(line) % kColumns, row = static_cast<int>(line) / kColumns;
    return {kLeft + column * kCellW, kTop + row * kCellH, kCellW - 6, kCellH - 4};
}

void ControlsPage::draw(BITMAP* target, FONT* font, const Fighter& white, const KeyMap& keys,
                        const std::string& word, bool changing) {
    // makecol packs for the colour depth in use, so the colours are made on each call and not kept
    // as constants.
    const int yellow = makecol(255, 255, 0), light = makecol(230, 230, 230);
    const int panel = makecol(40, 40, 56), edge = makecol(110, 110, 140);
    clear_to_color(target, makecol(16, 16, 24));
    textout_centre_ex(target, font, kTitle, target->w / 2, 8, yellow, -1);
    const int lineH = text_height(font);
    for (std::size_t i = 0; i < kMoveLines.size(); ++i) {
        const ControlLine& line = kMoveLines[i];
        const Cell c = cellOf(i);
        rectfill(target, c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, panel);
        rect(target, c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, edge);
        drawPicture(target, white, line.move, c.x + 2, c.y);
        const int textX = c.x + kPictureBox + 8;
        const int textY = c.y + c.h / 2 - lineH;
        textout_ex(target, font, keysOf(line, keys).c_str(), textX, textY, yellow, -1);
        textout_ex(target, font, line.action, textX, textY + lineH, light, -1);
    }
    // Thirteen lines in three columns take five rows, so this is 30 + 300 + 4 = 334; a sixteenth
    // line would need a sixth row and run into the text here.
    const int bottom = kTop + 5 * kCellH + 4;
    if (changing) {
        textout_centre_ex(target, font, word.c_str(), target->w / 2, bottom + lineH, yellow, -1);
        return;
    }
    textout_centre_ex(target, font, kGameKeys1, target->w / 2, bottom, light, -1);
    textout_centre_ex(target, font, word.empty() ? kGameKeys2 : word.c_str(), target->w / 2, bottom + lineH,
                      word.empty() ? light : yellow, -1);
    textout_centre_ex(target, font, kBack, target->w / 2, bottom + 2 * lineH + 2, yellow, -1);
}
