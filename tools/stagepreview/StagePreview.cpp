// kazeru_stage_preview OUTDIR: writes review pictures of the stage art as BMP files:
// the stage composed as the game shows it (band frame, critters at sample places,
// the sensei and two standing figures), the band's frames, and contact sheets of
// the critters, stars and sensei, enlarged.
#include <allegro.h>

#include <cstdio>
#include <string>

#include "datagen/FighterArt.h"
#include "datagen/StageArt.h"

using namespace stageart;

namespace {

void save(const std::string& path, BITMAP* b) {
    if (save_bmp(path.c_str(), b, nullptr) != 0) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The standing fighter (picture 16) on the floor, tinted as the game tints it; the
// white one faces right, mirrored as the game draws it.
void standingFighter(BITMAP* target, int x, bool red) {
    for (const fighter::Frame& f : fighter::storyboard()) {
        if (f.number != 16) continue;
        BITMAP* p = fighter::toBitmap(fighter::drawPicture(f));
        if (red)
            for (int y = 0; y < p->h; ++y)
                for (int px = 0; px < p->w; ++px) {
                    const int c = getpixel(p, px, y);
                    if (c == makecol32(206, 206, 206)) putpixel(p, px, y, makecol32(226, 70, 56));
                    else if (c == makecol32(137, 137, 137)) putpixel(p, px, y, makecol32(150, 34, 34));
                    else if (c == makecol32(0, 255, 0)) putpixel(p, px, y, makecol32(40, 30, 30));
                }
            else
                for (int y = 0; y < p->h; ++y)
                    for (int px = 0; px < p->w; ++px)
                        if (getpixel(p, px, y) == makecol32(0, 255, 0)) putpixel(p, px, y, makecol32(250, 250, 250));
        if (red) draw_sprite(target, p, x, 284);
        else draw_sprite_h_flip(target, p, x, 284);
        destroy_bitmap(p);
    }
}

BITMAP* enlarge(BITMAP* b, int f) {
    BITMAP* big = create_bitmap_ex(32, b->w * f, b->h * f);
    stretch_blit(b, big, 0, 0, b->w, b->h, 0, 0, big->w, big->h);
    return big;
}

// Lays pictures side by side, enlarged, on a stage-coloured strip.
void sheet(const std::string& path, BitmapPtr (*make)(int), int count, int f) {
    BitmapPtr first = make(0);
    BITMAP* out = create_bitmap_ex(32, count * (first->w * f + 8) + 8, first->h * f + 16);
    clear_to_color(out, makecol32(120, 70, 100));
    for (int i = 0; i < count; ++i) {
        BitmapPtr p = make(i);
        BITMAP* big = enlarge(p.get(), f);
        blit(big, out, 0, 0, 8 + i * (first->w * f + 8), 8, big->w, big->h);
        destroy_bitmap(big);
    }
    save(path, out);
    destroy_bitmap(out);
}

BitmapPtr spiderFrame(int) { return makeSpider(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    const std::string out = argv[1];

    BitmapPtr stage = makeStage();
    save(out + "/stage.bmp", stage.get());

    // The stage as the game composes it, at band frame 12.
    BitmapPtr frame(create_bitmap_ex(32, 640, 400));
    blit(stage.get(), frame.get(), 0, 0, 0, 0, 640, 400);
    BitmapPtr band = makeBandFrame(12);
    for (const BandCut& cut : kBandCuts) {
        BitmapPtr part = cutBand(band.get(), cut);
        blit(part.get(), frame.get(), 0, 0, cut.x, kBandTop, part->w, part->h);
    }
    for (int i = 0; i < 4; ++i) {
        BitmapPtr bird = makeBird(i);
        draw_sprite(frame.get(), bird.get(), static_cast<int>(40 + i * 70 * 0.9f), static_cast<int>(88 - i * 70 * 0.3f - 12));
    }
    BitmapPtr worm = makeWorm(1);
    draw_sprite(frame.get(), worm.get(), 30, 230);
    BitmapPtr spider = makeSpider();
    draw_sprite(frame.get(), spider.get(), 300, 115 + 24);
    line(frame.get(), 305, 115, 305, 115 + 24, makecol32(0, 0, 0));
    BitmapPtr sensei = makeSensei(0);
    draw_sprite(frame.get(), sensei.get(), kSenseiX, kSenseiY);
    standingFighter(frame.get(), 150, false);
    standingFighter(frame.get(), 360, true);
    BitmapPtr stars = makeKnockoutStars(3);
    draw_sprite(frame.get(), stars.get(), 180, 275);
    save(out + "/stage_preview.bmp", frame.get());

    // All band frames, stacked, and the loop seam.
    BITMAP* bands = create_bitmap_ex(32, 640, kBandFrames * kBandHeight);
    for (int i = 0; i < kBandFrames; ++i) {
        BitmapPtr b = makeBandFrame(i);
        blit(b.get(), bands, 0, 0, 0, i * kBandHeight, 640, kBandHeight);
    }
    save(out + "/band_frames.bmp", bands);
    destroy_bitmap(bands);

    sheet(out + "/birds.bmp", makeBird, kBirdFrames, 8);
    sheet(out + "/worms.bmp", makeWorm, kWormFrames, 8);
    sheet(out + "/spider.bmp", spiderFrame, 1, 8);
    sheet(out + "/stars.bmp", makeKnockoutStars, kStarFrames, 4);
    sheet(out + "/sensei.bmp", makeSensei, kSenseiFrames, 4);

    BitmapPtr intro = makeIntro(), fist = makeFist(), credits = makeCredits();
    save(out + "/intro.bmp", intro.get());
    save(out + "/fist.bmp", fist.get());
    save(out + "/credits.bmp", credits.get());
    BitmapPtr title(create_bitmap_ex(32, 640, 400));
    blit(fist.get(), title.get(), 0, 0, 0, 0, 640, 400);
    textout_centre_ex(intro.get(), font, "VORDAK'S PC REMAKE", 320, kIntroCreditRows[0], makecol32(255, 255, 255), -1);
    textout_centre_ex(intro.get(), font, "SECOND CREDIT LINE", 320, kIntroCreditRows[1], makecol32(255, 255, 255), -1);
    draw_sprite(title.get(), intro.get(), 0, 0);
    save(out + "/title.bmp", title.get());
    return 0;
}
END_OF_MAIN()
