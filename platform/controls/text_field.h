// A one-line text field: typed text (SDL text input, committed IME text for Chinese), the input
// method's composition shown dimmed and underlined after the text until it is committed or
// cancelled, backspace (repeating while held), the return key, keyboard focus and its dismissal,
// a masked mode for passwords, editable or locked. One field at a time has the keyboard focus;
// typing goes only there, and the input method's window is placed at it.
#pragma once

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/listeners.h"

namespace stallora::platform::controls {

class TextField;

// What happened to a field, as the phone reports it.
enum class FieldPhase { Began, Editing, Submitted, Ended };

struct FieldEvent {
    FieldPhase phase;
    TextField* field;
};

struct TextFieldOptions {
    std::string id;
    double width = 180, height = 30;
    std::string text;
    TextStyle style{.font = "Helvetica", .size = 18, .color = {0, 0, 0, 255}};
    bool isSecure = false;   // masked: shows a bullet for each character
    bool editable = true;    // locked fields show their text but take no focus
    std::size_t maxBytes = 1024;  // typing stops at this many bytes of UTF-8
    std::function<void(const FieldEvent&)> onEvent;
};

class TextField : public Group {
public:
    explicit TextField(TextFieldOptions options);
    ~TextField() override;
    const char* kind() const override { return "field"; }
    bool hasContent() const override { return true; }
    void describe(nlohmann::json& out) const override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // What the field shows: the text, or one bullet per character when masked.
    std::string shownText() const;
    // The input method's text being composed after the text: not part of it until committed.
    const std::string& composition() const { return composition_; }

    bool isSecure() const { return options_.isSecure; }
    void setSecure(bool on);
    bool editable() const { return options_.editable; }
    void setEditable(bool on);
    void setOnEvent(std::function<void(const FieldEvent&)> handler) { options_.onEvent = std::move(handler); }

    bool hasFocus() const;

private:
    friend void setKeyboardFocus(TextField* field);
    void refresh();
    void emit(FieldPhase phase);
    void onText(const std::string& typed);
    void onCompose(const std::string& composing, int cursor);
    void dropLast();
    bool onKey(const std::string& key, const std::string& phase);
    void focusChanged(bool focused);

    TextFieldOptions options_;
    std::string text_;
    std::string composition_;
    int compositionCursor_ = 0;  // in characters from the composition's start
    Rect* box_;
    Text* shown_;
    Text* composing_;
    Rect* underline_;  // under the composition
    Rect* caret_;
    ListenerId textListener_ = kNoListener;
    ListenerId compositionListener_ = kNoListener;
    ListenerId keyListener_ = kNoListener;
};

// Gives the keyboard focus to a field (nullptr removes it, as when the keyboard is dismissed).
// The field that loses it reports Ended; the one that gains it reports Began.
void setKeyboardFocus(TextField* field);
TextField* keyboardFocus();

// The number of characters of a UTF-8 text (continuation bytes are not counted).
std::size_t utf8Length(const std::string& text);
// The text without its last UTF-8 character.
std::string utf8DropLast(const std::string& text);
// The first `count` UTF-8 characters of the text (all of it when it has fewer).
std::string utf8Prefix(const std::string& text, std::size_t count);

Handle<TextField> newTextField(Group& parent, TextFieldOptions options);

}  // namespace stallora::platform::controls
