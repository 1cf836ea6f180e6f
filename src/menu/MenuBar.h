#pragma once
// The game's desktop-style menu bar: a row of headers with drop-down lists of
// commands, check items and radio items, opened with ESC and worked with the mouse.
// It only draws, tracks the pointer and reports the item clicked; the game acts on it.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu/MenuItem.h"
#include "platform/Input.h"
#include "resources/AllegroPtr.h"

class AssetLoader;

class MenuBar {
public:
    MenuBar(BITMAP* target, FONT* font, AssetLoader* loader);

    void addIcon(const std::string& fileName);
    MenuItem* addMenu(const std::string& text, std::int32_t id, bool checkable, std::int32_t group);
    void layout();
    MenuItem* findItem(std::int32_t id) const;
    void selectRadio(const MenuItem* item);
    // Draws the bar and handles the pointer over it.
    void draw(const platform::PointerState& pointer);
    MenuItem* takeChosen();
    // Opens a closed bar, with every list shut, or closes an open one.
    void toggle();
    void closeOthers(const MenuItem* except);

    // Frames and markers, shared by the items.
    void raisedFrame(int x, int y, int w, int h) const;
    void sunkenFrame(int x, int y, int w, int h) const;
    void checkBox(int x, int y, bool ticked) const;
    void radioButton(int x, int y, bool ticked) const;

    AssetLoader* loader = nullptr;
    BITMAP* target = nullptr;
    FONT* font = nullptr;
    std::int32_t height = 0;
    int face = 0;
    int white = 0;
    int black = 0;
    int selection = 0;
    int shadow = 0;
    int light = 0;
    std::vector<BitmapPtr> icons;
    bool open = true;
    MenuItem* chosen = nullptr;
    std::vector<std::unique_ptr<MenuItem>> menus;
};
