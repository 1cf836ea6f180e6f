#include "platform/Window.h"

#include <allegro.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> closeFlag{false};

void onCloseButton() { closeFlag = true; }
END_OF_FUNCTION(onCloseButton)

}  // namespace

void setupWindow() {
    set_window_title("Kazeru");
    LOCK_FUNCTION(onCloseButton);
    set_close_button_callback(onCloseButton);
}

bool closeRequested() { return closeFlag; }
void clearCloseRequest() { closeFlag = false; }

}  // namespace platform
