#include "app/Match.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "app/FrameItems.h"
#include "app/Settings.h"
#include "combat/PlayerControl.h"
#include "resources/PictureShapes.h"
#include "scene/Sensei.h"

namespace {

// The demo: RED plays these commands in a loop, one each time it stands: three back
// leaps and a turning kick to the right, then a front kick, a sweeping kick, a
// roundhouse kick and three back leaps to the left.
constexpr Facing kLeft = Facing::Left;
constexpr Facing kRight = Facing::Right;
const FighterCommand kDemoScript[] = {
    {kRight, MoveBackLeap},  {kRight, MoveBackLeap}, {kRight, MoveTurningKick},
    {kLeft, MoveFrontKick},    {kLeft, MoveSweepingKick},   {kLeft, MoveRoundhouseKick},
    {kLeft, MoveBackLeap},   {kLeft, MoveBackLeap},  {kLeft, MoveBackLeap},
};
constexpr std::uint32_t kDemoLength = std::size(kDemoScript);

// Where each fighter starts a bout, facing the other.
constexpr std::int32_t kWhiteStartX = 120;
constexpr std::int32_t kRedStartFromRight = 218;

}  // namespace

Match::Match(BITMAP* backBuffer_, FONT* font_, AssetLoader* loader, Sensei& sensei, const Settings& settings_,
             std::function<void(const std::string& label)> playSound, std::uint32_t startTime)
    : backBuffer(backBuffer_), font(font_), settings(settings_), clockBase(startTime) {
    blood_ = std::make_unique<BloodEffect>(backBuffer);
    popups_ = std::make_unique<ScorePopupList>(backBuffer, font);
    whiteBoard_ = std::make_unique<Scoreboard>(font, backBuffer, 10, 0, "WHITE", makecol(230, 230, 230), loader);
    redBoard_ = std::make_unique<Scoreboard>(font, backBuffer, 200, 0, "RED", makecol(230, 0, 0), loader);
    hitBoxes = std::make_unique<BoxData>(loader);
    // One set of pictures for both, each fighter painting it in its own colours.
    PictureShapes shapes;
    white = std::make_unique<Fighter>(hitBoxes.get(), backBuffer, Tint{205, 205, 205}, Tint{140, 140, 140}, loader,
                                      &shapes);
    red = std::make_unique<Fighter>(hitBoxes.get(), backBuffer, Tint{207, 3, 7}, Tint{103, 3, 7}, loader, &shapes);
    // RED waits on the right facing left, its hold meter under its board.
    red->take({.facing = Facing::Left});
    red->setX(red->stageWidth() - red->pictureWidth() - 120);
    red->placeHoldMeter(200);
    // The computer commands RED's fighter against WHITE with what it knows.
    cpu = std::make_unique<CpuOpponent>(*red, *white, loader);
    cpu->setComaMode(settings.cpuComaMode != 0);
    stars = Anim::looping(loader, "gfx\\knockoutstars\\%i.bmp", 10);

    referee_ = std::make_unique<Referee>(*white, *red, score_);
    // What the referee's judgements set off on the rest of the stage.
    effects = std::make_unique<BoutEffects>(BoutEffects::Pieces{
        sensei, *popups_, *blood_, cpu->knowledge(), *red, [this] { return goreOn(); }, std::move(playSound)});
}

bool Match::goreOn() const { return settings.bloodyGore != 0; }

void Match::startBout(bool newGame) {
    blood_->clear();
    popups_->clear();
    combo.clear();
    white->reset(Facing::Right, kWhiteStartX, newGame);
    red->reset(Facing::Left, backBuffer->w - kRedStartFromRight, newGame);
    if (newGame) score_.startGame();
    // Every bout opens with no dots on either board, and the sensei calls it.
    score_.startBout();
    lying = {};
    BoutEvent open{BoutEvent::BoutOpen};
    open.value = score_.of(Side::White).belt + 1;
    effects->apply({open});
}

void Match::startDemo() {
    blood_->clear();
    red->setX(backBuffer->w + 10);
    white->setHit(true);
}

void Match::startStep(std::uint32_t now) {
    seconds = static_cast<std::int32_t>((now - clockBase) / 1000);
    // The value past 10000 shows for this step; the next counts from 0.
    if (seconds > 10000) clockBase = now;
    popups_->setTime(now);
}

void Match::resumeClocks(std::uint32_t ticks) {
    clockBase += ticks;
    popups_->resumeClocks(ticks);
    cpu->resumeClock(ticks);
}

Verdict Match::boutAnimationStep() {
    white->countStepSinceHit();
    red->countStepSinceHit();
    const std::vector<BoutEvent> events = referee_->judge();
    effects->apply(events);
    stars->nextFrame();
    white->step();
    red->step();
    effects->apply(landings());
    Verdict verdict;
    for (const BoutEvent& e : events) {
        if (e.kind != BoutEvent::BoutWon) continue;
        (e.side == Side::White ? verdict.whiteWonBout : verdict.redWonBout) = true;
    }
    return verdict;
}

// A fall's last picture is the fighter lying on the floor: it lands as that picture
// first shows.
std::vector<BoutEvent> Match::landings() {
    std::vector<BoutEvent> events;
    const std::pair<Side, const Fighter*> fighters[] = {{Side::White, white.get()}, {Side::Red, red.get()}};
    for (const auto& [side, f] : fighters) {
        const bool falling =
            f->move() == MoveKnockedBack || f->move() == MoveKnockedForward || f->move() == MoveCollapse;
        const bool onFloor = falling && f->onLastPicture();
        bool& was = lying[side == Side::White ? 0 : 1];
        if (onFloor && !was) {
            BoutEvent floor{BoutEvent::Floor, side};
            floor.move = f->move();
            events.push_back(floor);
        }
        was = onFloor;
    }
    return events;
}

void Match::boutLogicStep(std::uint32_t now) {
    if (goreOn()) blood_->update();
    cpu->think(now);
    popups_->update();
}

FighterCommand Match::commandFromPlayerKeys(const platform::InputRecord& input) {
    const bool free = white->move() == MoveStand && !white->isHit();
    return commandFromKeys(combo.filter(input, free), white->facing());
}

void Match::commandWhite(const FighterCommand& command) { takePlayerCommand(*white, command); }

void Match::demoAnimationStep() { red->step(); }

// In the demo RED plays the demo list, one move each time it stands.
void Match::nextDemoMove() {
    if (red->move() != MoveStand) return;
    red->take(kDemoScript[demoPosition]);
    demoPosition += 1;
    if (demoPosition > kDemoLength - 1) demoPosition = 0;
}

void Match::drawDemo(DirtyTiles& tiles) const { drawFighter(tiles, *red, kRedItem); }

void Match::drawBout(DirtyTiles& tiles) {
    drawFighters(tiles);
    drawBoard(tiles, *whiteBoard_, score_.of(Side::White), kWhiteBoardItem);
    drawBoard(tiles, *redBoard_, score_.of(Side::Red), kRedBoardItem);
    if (goreOn()) blood_->draw();
    // The time by the right edge; once it is too long to fit there it is drawn two
    // pixels from the edge, so that no digit is lost.
    const std::string time = "TIME: " + std::to_string(seconds);
    const int timeX = std::min(backBuffer->w - 70, backBuffer->w - 2 - text_length(font, time.c_str()));
    {
        DirtyTiles::Look look;
        look.add(font).add(timeX).add(time);
        const DirtyTiles::Item item(tiles, kTimeItem, look.bytes);
        textout_ex(backBuffer, font, time.c_str(), timeX, 0, makecol(189, 0, 189), -1);
    }
    popups_->draw();
}

// A fighter as an item: its picture, where and which way, its belt's colour painted
// into it, and the hold meter.
void Match::drawFighter(DirtyTiles& tiles, const Fighter& f, int id) {
    DirtyTiles::Look look;
    const AnimFrame* const frame = f.shownFrame();
    look.add(f.target()).add(frame).add(frame ? frame->bitmap.get() : nullptr).add(f.drawX()).add(f.drawY());
    look.add(f.facing()).add(f.paintedBeltColour()).add(f.holdCounter()).add(f.meterX()).add(f.meterY());
    const DirtyTiles::Item item(tiles, id, look.bytes);
    f.draw();
}

void Match::drawBoard(DirtyTiles& tiles, const Scoreboard& board, const Standing& standing, int id) {
    DirtyTiles::Look look;
    look.add(board.target).add(board.font).add(board.x).add(board.y).add(board.color);
    look.add(board.dotOn.get()).add(board.dotOff.get()).add(standing.dots);
    look.add(board.label(standing.score, standing.belt));
    const DirtyTiles::Item item(tiles, id, look.bytes);
    board.draw(standing.score, standing.belt, standing.dots);
}

void Match::drawDiagnostics(FONT* menuFont) const {
    const int cursor = static_cast<int>(white->pictureCursor());
    const int distance = std::abs(white->centreX() - red->centreX());
    textprintf_ex(backBuffer, menuFont, 400, 2, makecol(0, 0, 0), -1, "FI: %d Distance: %d", cursor, distance);
}

// The fighters of a bout, WHITE in front, then the knockout stars over whoever is held.
void Match::drawFighters(DirtyTiles& tiles) {
    drawFighter(tiles, *red, kRedItem);
    drawFighter(tiles, *white, kWhiteItem);
    const Fighter* const fighters[] = {white.get(), red.get()};
    for (const Fighter* f : fighters) {
        if (f->holdCounter() > 0) drawKnockoutStars(f->drawX() + f->starOffsetX(), 325 + f->starOffsetY());
    }
}

// The stars circling over a fallen fighter, masked; none while the Anim is empty.
void Match::drawKnockoutStars(std::int32_t x, std::int32_t y) const {
    if (stars->frameCount() == 0) return;
    BITMAP* picture = stars->currentFrame()->bitmap.get();
    if (picture) draw_sprite(backBuffer, picture, x, y);
}
