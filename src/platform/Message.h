#pragma once
// The game's message boxes.  showMessage stands where the game would call
// allegro_message; showErrorBox is the captioned OK box of a fatal audio error.
// Tests install a sink to read the messages instead of opening a window.  warn says
// what the player should know but need not stop for on standard error.
#include <functional>
#include <string>
#include <vector>

namespace platform {

using MessageSink = std::function<void(const std::string& caption, const std::string& text)>;

void showMessage(const std::string& text);
void showErrorBox(const std::string& caption, const std::string& text);
// One line on standard error: "kazeru: " and the text.
void warn(const std::string& text);

// Replace the real boxes; an empty function restores them.  Tests only.
void setMessageSink(MessageSink sink);

// Collects every message while it lives; restores the real boxes afterwards.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    struct Entry {
        std::string caption;
        std::string text;
    };
    std::vector<Entry> messages;
    std::vector<std::string> texts() const;
};

}  // namespace platform
