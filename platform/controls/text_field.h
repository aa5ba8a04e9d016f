// A one-line text field that edits like a desktop one: typed text (SDL text input, committed IME
// text for Chinese) goes in at the caret, replacing a selection; the caret moves with left/right
// and Home/End (with shift they select), a tap puts it where it lands; backspace and Delete;
// ctrl+A selects everything, ctrl+C, ctrl+X and ctrl+V copy, cut and paste through the clipboard
// (a masked field never gives its text away); held keys repeat. The input method's composition
// shows dimmed and underlined at the caret until it is committed or cancelled. The return key,
// keyboard focus and its dismissal, a masked mode for passwords, editable or locked. One field at
// a time has the keyboard focus; typing goes only there, and the input method's window is placed
// at it.
#pragma once

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"
#include "platform/input/events.h"
#include "platform/listeners.h"

namespace stallora::platform::controls {

class TextField;

// What happened to a field, as the phone reports it.
enum class FieldPhase { Began, Editing, Submitted, Ended };

struct FieldEvent {
    FieldPhase phase;
    TextField* field;
};

// What a field holds, so that a phone's keyboard (the browser's input element) offers the right
// keys and password managers know the field: a masked field is a password whatever this says.
enum class FieldKind { Text, Email, Name, Username };

struct TextFieldOptions {
    std::string id;
    double width = 180, height = 30;
    std::string text;
    TextStyle style{.font = "Helvetica", .size = 18, .color = {0, 0, 0, 255}};
    bool isSecure = false;   // masked: shows a bullet for each character
    bool editable = true;    // locked fields show their text but take no focus
    std::size_t maxBytes = 1024;  // typing stops at this many bytes of UTF-8
    FieldKind kind = FieldKind::Text;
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
    // Replaces the text; the caret goes to its end.
    void setText(std::string text);
    // What the field shows: the text, or one bullet per character when masked.
    std::string shownText() const;
    // The input method's text being composed after the text: not part of it until committed.
    const std::string& composition() const { return composition_; }

    // Takes the state of an editor outside the game that the player types into instead (the
    // browser page's own input element, which a phone's keyboard serves): its whole text (made
    // one line and cut to the length limit), its selection in characters, and what its input
    // method is composing at the caret. Reports Editing when the text changed.
    void mirror(const std::string& text, std::size_t selectionStart, std::size_t selectionEnd,
                const std::string& composition);

    bool isSecure() const { return options_.isSecure; }
    FieldKind fieldKind() const { return options_.kind; }
    const TextStyle& style() const { return options_.style; }
    void setSecure(bool on);
    bool editable() const { return options_.editable; }
    void setEditable(bool on);
    void setOnEvent(std::function<void(const FieldEvent&)> handler) { options_.onEvent = std::move(handler); }

    bool hasFocus() const;

    // The caret and the selection, in characters from the start. The selection runs from the
    // anchor to the caret; it is empty when they meet.
    std::size_t caret() const;
    std::size_t selectionStart() const;
    std::size_t selectionEnd() const;
    std::string selectedText() const;
    // Puts the caret at a character (clamped to the text); with `extend` the selection grows to it.
    void setCaret(std::size_t character, bool extend = false);
    void selectAll();

private:
    friend void setKeyboardFocus(TextField* field);
    void refresh();
    void emit(FieldPhase phase);
    void onText(const std::string& typed);
    void onCompose(const std::string& composing, int cursor);
    bool onKey(const KeyEvent& key);
    bool onShortcut(const std::string& key);
    void focusChanged(bool focused);
    // Replaces the selection with `typed` (cut to the length limit); true when the text changed.
    bool replaceSelection(const std::string& typed);
    // Deletes the selection or, without one, the character before (backspace) or after the caret.
    void erase(bool before);
    void moveCaret(std::size_t bytePos, bool extend);
    void placeCaretAt(double localX);
    // Stage-free x of a byte position within the shown text, from the text's left end.
    double xOf(std::size_t bytePos) const;
    void keepCaretInView();

    TextFieldOptions options_;
    std::string text_;
    std::size_t caret_ = 0;   // byte offsets into text_, on character boundaries
    std::size_t anchor_ = 0;
    double scroll_ = 0;       // how far the text is pushed left so the caret stays in view
    std::string composition_;
    int compositionCursor_ = 0;  // in characters from the composition's start
    Rect* box_;
    Text* shown_;      // the text, or while composing the part before the caret
    Text* composing_;
    Rect* underline_;  // under the composition
    Rect* caretMark_;
    Rect* selection_;  // a tint over the selected characters
    Text* tail_;       // while composing: the text after the caret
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
