#include "menu/MenuItem.h"

#include "menu/MenuBar.h"
#include "platform/Input.h"

MenuItem::MenuItem(MenuBar* bar_, MenuItem* parent_, const std::string& text_, std::int32_t id_, bool checkable_,
                   std::int32_t group_, std::int32_t icon_)
    : target(bar_->target),
      bar(bar_),
      height(text_height(bar_->font) + 4),
      group(group_),
      icon(icon_),
      checkable(checkable_),
      id(id_),
      text(text_),
      parent(parent_) {
    // Drop-down entries leave a square column on the left for the marker or icon.
    width = text_length(bar->font, text.c_str()) + 10 + (parent ? height : 0);
}

MenuItem* MenuItem::addItem(const std::string& text_, std::int32_t id_, bool checkable_, std::int32_t group_,
                            std::int32_t icon_) {
    children.push_back(std::make_unique<MenuItem>(bar, this, text_, id_, checkable_, group_, icon_));
    return children.back().get();
}

bool MenuItem::isHovered(const platform::PointerState& pointer) const {
    return x <= pointer.x && pointer.x < x + width && y <= pointer.y && pointer.y < y + height;
}

void MenuItem::drawAndHandle(const platform::PointerState& pointer) {
    const bool hover = isHovered(pointer);
    const bool buttonDown = pointer.leftDown;
    if (hover) {
        // Hovering a header takes the list away from every other header.
        if (!parent) bar->closeOthers(this);
        if (buttonDown) {
            if (group != 0) {
                bar->selectRadio(this);
            } else if (checkable) {
                ticked = !ticked;
            }
            bar->chosen = this;
        }
    }
    // The list shows while the header is hovered and stays open below it.
    if (hover || open) drawChildren(pointer);
    // Any click closes an open list once its entries have been handled.
    if (buttonDown && open) open = false;

    drawBackground(hover);
    drawMarker();
    const int textX = x + 5 + (parent ? height : 0);
    textout_ex(target, bar->font, text.c_str(), textX, y + 2, bar->black, -1);
    if (hover) rect(target, x + 1, y + 1, x + width - 2, y + height - 2, bar->black);
}

void MenuItem::drawChildren(const platform::PointerState& pointer) {
    for (std::size_t i = 0; i < children.size(); ++i) {
        MenuItem& child = *children[i];
        child.y = y + height * static_cast<std::int32_t>(i + 1);
        child.x = x;
        open = true;
        child.drawAndHandle(pointer);
    }
    if (!children.empty()) {
        const MenuItem& first = *children.front();
        bar->raisedFrame(x, first.y, first.width, first.height * static_cast<int>(children.size()));
    }
}

void MenuItem::drawBackground(bool hover) const {
    const int background = hover ? bar->selection : bar->face;
    if (!parent) {
        rectfill(target, x + 1, y + 1, x + width - 2, y + height - 2, background);
        return;
    }
    rectfill(target, x, y, x + width, y + height, background);
    // The marker column keeps the face colour; the text area is light.
    if (!hover) rectfill(target, x + height, y, x + width, y + height, bar->light);
}

void MenuItem::drawMarker() const {
    if (checkable) {
        if (group == 0) {
            bar->checkBox(x, y, ticked);
        } else {
            bar->radioButton(x, y, ticked);
        }
    } else if (icon >= 0 && icon < static_cast<std::int32_t>(bar->icons.size())) {
        draw_sprite(target, bar->icons[static_cast<std::size_t>(icon)].get(), x + 2, y + 2);
    }
}
