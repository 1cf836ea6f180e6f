/*
 * Messages go to one sink shared by the whole program when it is set, else to Allegro's box;
 * warnings bypass it.
 */
#include "platform/Message.h"

#include <allegro.h>

#include <cstdio>

namespace platform {
namespace {
MessageSink messageSink;
}

void showMessage(const std::string& text) {
    if (messageSink) {
        messageSink("", text);
        return;
    }
    // Passed as an argument, so a percent sign in the text is not read as a format.
    allegro_message("%s", text.c_str());
}

void showErrorBox(const std::string& caption, const std::string& text) {
    if (messageSink) {
        messageSink(caption, text);
        return;
    }
    // Allegro's box has no caption of its own: the caption leads the text.
    allegro_message("%s\n\n%s", caption.c_str(), text.c_str());
}

void warn(const std::string& text) { std::fprintf(stderr, "kazeru: %s\n", text.c_str()); }

void setMessageSink(MessageSink sink) { messageSink = std::move(sink); }

MessageRecorder::MessageRecorder() {
    // The sink holds this recorder's address, so it must be cleared before the recorder dies.
    setMessageSink([this](const std::string& caption, const std::string& text) {
        messages.push_back({caption, text});
    });
}

// Empties the sink without restoring an earlier one, so recorders must not overlap.
MessageRecorder::~MessageRecorder() { setMessageSink({}); }

std::vector<std::string> MessageRecorder::texts() const {
    std::vector<std::string> out;
    for (const Entry& m : messages) out.push_back(m.text);
    return out;
}

}  // namespace platform
