// menu_layout: prints where the game's menu bar puts its headers and entries, drawn
// with the game's own font, so that a test can click them with the real mouse.
// Run in a folder whose data/ holds the generated archives.  Lines:
//   header <text> <x> <y> <width> <height>
//   item <header text>/<text> <x> <y> <width> <height>
#include <allegro.h>

#include <cstdio>

#include "app/Game.h"
#include "platform/Message.h"

int main() {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
    set_color_depth(32);
    platform::MessageRecorder quiet;  // no boxes for this tool
    BITMAP* buffer = create_bitmap(640, 400);
    {
        Game game(buffer);
        MenuBar& bar = game.menu();
        bar.open = true;
        bar.draw(platform::PointerState{-100, -100, false});  // lays the headers out, hovers none
        for (const auto& header : bar.menus) {
            std::printf("header %s %d %d %d %d\n", header->text.c_str(), header->x, header->y, header->width,
                        header->height);
            for (std::size_t i = 0; i < header->children.size(); ++i) {
                const MenuItem& entry = *header->children[i];
                // Entries sit under their header, one height each.
                std::printf("item %s/%s %d %d %d %d\n", header->text.c_str(), entry.text.c_str(), header->x,
                            header->y + header->height * static_cast<int>(i + 1), entry.width, entry.height);
            }
        }
    }
    destroy_bitmap(buffer);
    return 0;
}
