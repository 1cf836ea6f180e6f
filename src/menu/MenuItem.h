#pragma once
// One header of the menu bar or one entry of a header's drop-down list.  Its position
// is set each time it is drawn; hovering and clicking are handled while drawing.
#include <allegro.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MenuBar;
namespace platform {
struct PointerState;
}

class MenuItem {
public:
    MenuItem(MenuBar* bar, MenuItem* parent, const std::string& text, std::int32_t id, bool checkable,
             std::int32_t group, std::int32_t icon);

    MenuItem* addItem(const std::string& text, std::int32_t id, bool checkable, std::int32_t group,
                      std::int32_t icon);
    // Draws the item (and its open list) and takes a click of the pointer over it.
    void drawAndHandle(const platform::PointerState& pointer);

    BITMAP* target = nullptr;
    MenuBar* bar = nullptr;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t group = 0;
    std::int32_t icon = -1;
    bool ticked = false;
    bool checkable = false;
    bool open = false;
    std::int32_t id = 0;
    std::string text;
    MenuItem* parent = nullptr;
    std::vector<std::unique_ptr<MenuItem>> children;

private:
    bool isHovered(const platform::PointerState& pointer) const;
    void drawChildren(const platform::PointerState& pointer);
    void drawBackground(bool hover) const;
    void drawMarker() const;
};
