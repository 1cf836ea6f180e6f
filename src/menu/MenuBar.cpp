/*
 * Builds the menu bar and draws it, and hands the clicked item over to the caller. Each draw
 * places the headers from left to right and lets every header test the pointer, draw its own list
 * and record a click in chosen; takeChosen then gives that item out once. The items work on the
 * bar's shared state: its colours, height, icons and chosen. Menus and entries are added first,
 * then layout evens out the entry widths.
 */
#include "menu/MenuBar.h"

#include "resources/AssetLoader.h"

// makecol packs a colour for the current video mode, so the bar has to be built after the mode is
// set. A null font falls back to Allegro's built-in one.
MenuBar::MenuBar(BITMAP* target_, FONT* font_, AssetLoader* loader_)
    : loader(loader_), target(target_), font(font_ ? font_ : ::font) {
    height = text_height(font) + 4;
    face = makecol(212, 208, 200);
    white = makecol(255, 255, 255);
    black = makecol(0, 0, 0);
    selection = makecol(182, 189, 210);
    shadow = makecol(128, 128, 128);
    light = makecol(240, 240, 240);
}

void MenuBar::addIcon(const std::string& fileName) {
    if (!loader) return;
    // A failed load stores nothing, so icons never holds a null picture; MenuItem::drawMarker
    // relies on this, as it checks only the index range.
    if (BitmapPtr picture = loader->loadBitmap(fileName)) icons.push_back(std::move(picture));
}

MenuItem* MenuBar::addMenu(const std::string& text, std::int32_t id, bool checkable, std::int32_t group) {
    menus.push_back(std::make_unique<MenuItem>(this, nullptr, text, id, checkable, group, -1));
    // The bar keeps ownership. The pointer stays good when menus grows, because the vector moves
    // the unique_ptrs and not the items.
    return menus.back().get();
}

// Every entry of a list gets the width of its widest entry.
void MenuBar::layout() {
    for (const auto& header : menus) {
        std::int32_t widest = 0;
        for (const auto& entry : header->children) widest = std::max(widest, entry->width);
        // Entries 60, 84 and 72 wide all become 84; an entry added afterwards keeps its own width
        // until layout runs again.
        for (const auto& entry : header->children) entry->width = widest;
    }
}

MenuItem* MenuBar::findItem(std::int32_t id) const {
    for (const auto& header : menus) {
        if (header->id == id) return header.get();
        for (const auto& entry : header->children) {
            if (entry->id == id) return entry.get();
        }
    }
    return nullptr;
}

void MenuBar::selectRadio(const MenuItem* item) {
    for (const auto& header : menus) {
        // A header that is itself in the group is ticked or cleared here, and its entries are
        // skipped.
        if (header->group == item->group) {
            header->ticked = header.get() == item;
            continue;
        }
        for (const auto& entry : header->children) {
            if (entry->group == item->group) entry->ticked = entry.get() == item;
        }
    }
}

void MenuBar::draw(const platform::PointerState& pointer) {
    rectfill(target, 0, 0, target->w, height, face);
    std::int32_t x = 0;
    for (const auto& header : menus) {
        // The position must be set before drawAndHandle, which uses it for the hover test and to
        // place the list.
        header->x = x;
        header->y = 0;
        header->drawAndHandle(pointer);
        x += header->width;
    }
}

MenuItem* MenuBar::takeChosen() {
    if (!chosen) return nullptr;
    MenuItem* item = chosen;
    // Cleared so that one click is reported once.
    chosen = nullptr;
    closeOthers(nullptr);
    return item;
}

// Holding ESC flips the bar at most once every 300 ms; it always opens with no list.
void MenuBar::toggle() {
    open = !open;
    if (open) closeOthers(nullptr);
}

void MenuBar::closeOthers(const MenuItem* except) {
    for (const auto& header : menus) {
        if (header.get() != except) header->open = false;
    }
}

void MenuBar::raisedFrame(int x, int y, int w, int h) const {
    line(target, x, y + h, x, y, light);
    line(target, x, y, x + w, y, light);
    // The dark edges come last and so win the two corners they share with the light ones.
    line(target, x + w, y, x + w, y + h, shadow);
    line(target, x + w, y + h, x, y + h, shadow);
}

void MenuBar::sunkenFrame(int x, int y, int w, int h) const {
    line(target, x, y + h, x, y, shadow);
    line(target, x, y, x + w, y, shadow);
    line(target, x + w, y, x + w, y + h, light);
    line(target, x + w, y + h, x, y + h, light);
}

void MenuBar::checkBox(int x, int y, bool ticked) const {
    const int h = height;
    rectfill(target, x + 5, y + 5, x + h - 5, y + h - 5, white);
    if (ticked) {
        line(target, x + 5, y + 5, x + h / 2, y + h - 5, black);
        line(target, x + 6, y + 5, x + h / 2 + 1, y + h - 5, black);
        line(target, x + h / 2, y + h - 5, x + h / 2 + 4, y + 8, black);
        line(target, x + h / 2 - 1, y + h - 5, x + h / 2 + 3, y + 8, black);
    }
    sunkenFrame(x + 5, y + 5, h - 10, h - 10);
}

void MenuBar::radioButton(int x, int y, bool ticked) const {
    const int h = height;
    const int cx = x + h / 2;
    const int cy = y + h / 2;
    const int r = h / 5 + 1;
    circlefill(target, cx, cy, r, white);
    // Allegro's angles run anticlockwise with 256 to the full turn, so 30 to 160 covers the upper
    // left in shadow and the second arc the lower right in light, which looks sunken.
    arc(target, cx, cy, itofix(30), itofix(160), r, shadow);
    arc(target, cx, cy, itofix(160), itofix(30), r, light);
    if (ticked) circlefill(target, cx, cy, h / 5 - 1, black);
}
