/*
 * Edits one line of UTF-8 text with a caret, a selection, a masked mode and input method
 * composition. The text, composition and key listeners pass input on only while the field has the
 * focus. Edits made by typing, pasting or erasing go through replaceSelection, which keeps the
 * byte limit and tells whether the text changed; refresh then lays out the child nodes from the
 * state, and emit reports the change. caret_ and anchor_ are byte offsets into text_ on character
 * boundaries, while the public positions count characters. One focus handle is shared by the
 * fields, and setKeyboardFocus moves it.
 */
#include "platform/controls/text_field.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/input/clipboard.h"
#include "platform/render/fonts.h"
#include "platform/runtime.h"

namespace stallora::platform::controls {

namespace {
constexpr double kPadding = 6;
constexpr const char* kBullet = "\xE2\x80\xA2";  // U+2022
constexpr Color kBoxFill{255, 255, 255, 255};
constexpr Color kBoxStroke{120, 120, 120, 255};
constexpr Color kFocusStroke{242, 107, 79, 255};
constexpr Color kLockedFill{230, 230, 230, 255};
constexpr double kCompositionAlpha = 0.6;  // dimmed: not typed yet
constexpr Color kSelectionTint{66, 133, 244, 90};
constexpr double kCaretWidth = 1.5;

// The one field that has the keyboard focus, shared by all fields; empty when none has it.
Handle<TextField>& focused() {
    static Handle<TextField> field;
    return field;
}

// UTF-8 bytes after the first of a character have the form 10xxxxxx. For "é" (C3 A9), C3 is a lead
// byte and A9 a continuation.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One bullet per character, not per byte: the two bytes of "é" become one bullet of three bytes.
// Offsets into text_ therefore do not fit the masked text and must be converted through character
// counts.
std::string masked(const std::string& text) {
    std::string out;
    for (std::size_t i = 0, n = utf8Length(text); i < n; ++i) out += kBullet;
    return out;
}

// In "aé" (three bytes), position 3 steps back over the continuation byte at 2 and stops at 1.
std::size_t previousBoundary(const std::string& text, std::size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && continuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

// The end of the text is its own next boundary, so loops over boundaries need their own stop.
std::size_t nextBoundary(const std::string& text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && continuation(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// The byte offset of a character (the end when the text has fewer).
std::size_t byteOf(const std::string& text, std::size_t character) { return utf8Prefix(text, character).size(); }

// A one-line field takes no line breaks or control characters from a paste: breaks and tabs
// become spaces, the rest is dropped.
std::string oneLine(const std::string& pasted) {
    std::string out;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(pasted[i]);
        // Skips the '\r' of a "\r\n" pair, so the pair becomes one space and not two.
        if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n') continue;
        // Bytes of multi-byte characters are 0x80 or more and pass the test below because `c` is
        // unsigned.
        if (c == '\n' || c == '\r' || c == '\t') out += ' ';
        else if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    }
    return out;
}

// Cuts `text` to at most `maxBytes` without splitting a character.
std::string cutToBytes(const std::string& text, std::size_t maxBytes) {
    // Besides saving work, this keeps text[end] below within the string. Cutting "aé" to 2 bytes
    // finds a continuation byte at 2, backs up to 1 and leaves "a".
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && continuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}
}  // namespace

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!continuation(c)) ++n;
    return n;
}

// Walks back from the last byte to the lead byte of its character and cuts there, so "aé" becomes
// "a".
std::string utf8DropLast(const std::string& text) {
    if (text.empty()) return text;
    std::size_t end = text.size() - 1;
    while (end > 0 && continuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

std::string utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t end = 0, seen = 0;
    for (; end < text.size(); ++end) {
        if (continuation(static_cast<unsigned char>(text[end]))) continue;
        // Stops at the lead byte of the first character not wanted. For "aéb" and a count of 2
        // that is "b" at byte 3, so the prefix is "aé"; with fewer characters than asked the whole
        // text is returned.
        if (seen++ == count) break;
    }
    return text.substr(0, end);
}

TextField::TextField(TextFieldOptions options) : options_(std::move(options)), text_(options_.text) {
    id = options_.id;
    width = options_.width;
    height = options_.height;
    text_ = cutToBytes(text_, options_.maxBytes);
    // No selection at first: caret and anchor together at the end of the text that was kept.
    caret_ = anchor_ = text_.size();
    box_ = &emplace<Rect>(options_.width, options_.height);
    box_->strokeWidth = 1;
    TextStyle style = options_.style;
    // Caret, selection and scroll positions are measured from the left edge of a single line, so
    // the caller's alignment and wrapping are overridden.
    style.align = TextAlign::Left;
    style.wrapWidth = 0;
    shown_ = &emplace<Text>("", style);
    shown_->anchorX = 0;
    // The x origin is the middle of the box: a field 200 wide starts its text at -100 + 6 = -94.
    shown_->x = -options_.width / 2 + kPadding;
    composing_ = &emplace<Text>("", style);
    composing_->anchorX = 0;
    composing_->alpha = kCompositionAlpha;
    underline_ = &emplace<Rect>(0, 1);
    underline_->anchorX = 0;
    underline_->fillColor = options_.style.color;
    underline_->y = options_.style.size / 2;
    caretMark_ = &emplace<Rect>(kCaretWidth, options_.style.size);
    caretMark_->fillColor = options_.style.color;
    selection_ = &emplace<Rect>(0, options_.style.size + 2);
    selection_->anchorX = 0;
    selection_->fillColor = kSelectionTint;
    tail_ = &emplace<Text>("", style);
    tail_->anchorX = 0;
    // The text never spills out of the box.
    Mask clip;
    clip.file = "images/generic_mask.png";
    clip.width = 400;
    clip.height = 400;
    // The mask is given as 400 by 400 and scaled to the box, so a field 200 wide uses a scale of
    // 0.5.
    clip.xScale = options_.width / 400;
    clip.yScale = options_.height / 400;
    setMask(clip);
    refresh();

    touchListener = [this](const TouchEvent& e) {
        if (e.phase != TouchPhase::Ended || !options_.editable) return true;
        // Must be read before the focus moves: the tap that gives the focus leaves the caret where
        // it was, and only a later tap places it.
        bool had = hasFocus();
        setKeyboardFocus(this);
        // A tap in a field being typed into puts the caret where it lands.
        if (had && composition_.empty()) placeCaretAt(stageToLocal({e.x, e.y}).x);
        return true;
    };
    // A tap on the field is the field's: nothing behind it (a dismiss-the-keyboard tap) hears it.
    tapListener = [](const TapEvent&) { return true; };
    if (Runtime* rt = Runtime::current()) {
        // The listeners capture a handle instead of `this` and look the field up on each call, so
        // they do nothing once it no longer resolves.
        Handle<TextField> self(this);
        textListener_ = rt->input.textListeners.add([self](const TextEvent& e) {
            if (TextField* f = self.get(); f && f->hasFocus()) f->onText(e.text);
            return true;
        });
        compositionListener_ = rt->input.compositionListeners.add([self](const CompositionEvent& e) {
            if (TextField* f = self.get(); f && f->hasFocus()) f->onCompose(e.text, e.cursor);
            return true;
        });
        keyListener_ = rt->input.keyListeners.add([self](const KeyEvent& e) {
            TextField* f = self.get();
            // Reports only the keys the field used, so the others stay available to other
            // listeners.
            return f && f->hasFocus() && f->onKey(e);
        });
    }
}

TextField::~TextField() {
    if (Runtime* rt = Runtime::current()) {
        rt->input.textListeners.remove(textListener_);
        rt->input.compositionListeners.remove(compositionListener_);
        rt->input.keyListeners.remove(keyListener_);
        // Another field may hold the focus by now; text input is then left on for it.
        if (focused().get() == nullptr) rt->input.setTextInputWanted(false);
    }
}

void TextField::describe(nlohmann::json& out) const {
    out["text"] = shownText();
    if (!composition_.empty()) out["composition"] = options_.isSecure ? masked(composition_) : composition_;
}

std::string TextField::shownText() const { return options_.isSecure ? masked(text_) : text_; }

// Replaces the whole text and puts the caret at its end. No Editing event is sent, so a handler
// that calls this does not set itself off again.
void TextField::setText(std::string text) {
    text_ = cutToBytes(text, options_.maxBytes);
    caret_ = anchor_ = text_.size();
    refresh();
}

void TextField::setSecure(bool on) {
    options_.isSecure = on;
    refresh();
}

void TextField::setEditable(bool on) {
    options_.editable = on;
    // Locking a focused field takes the focus away first, so its handler receives Ended.
    if (!on && hasFocus()) setKeyboardFocus(nullptr);
    refresh();
}

bool TextField::hasFocus() const { return focused().get() == this; }

// Converts bytes to characters: in "aé" a caret at byte 3 is character 2.
std::size_t TextField::caret() const { return utf8Length(text_.substr(0, caret_)); }
std::size_t TextField::selectionStart() const { return utf8Length(text_.substr(0, std::min(caret_, anchor_))); }
std::size_t TextField::selectionEnd() const { return utf8Length(text_.substr(0, std::max(caret_, anchor_))); }

std::string TextField::selectedText() const {
    std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return text_.substr(from, to - from);
}

// Takes a character position; one past the end lands at the end.
void TextField::setCaret(std::size_t character, bool extend) { moveCaret(byteOf(text_, character), extend); }

void TextField::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    refresh();
}

// With `extend` the anchor stays where it is, so the selection grows or shrinks from that side.
void TextField::moveCaret(std::size_t bytePos, bool extend) {
    caret_ = std::min(bytePos, text_.size());
    if (!extend) anchor_ = caret_;
    refresh();
}

// Measures the text as shown, which may be bullets, so the byte offset is turned into a character
// count first.
double TextField::xOf(std::size_t bytePos) const {
    std::size_t characters = utf8Length(text_.substr(0, bytePos));
    return measureText(shown_->style(), utf8Prefix(shownText(), characters)).width;
}

void TextField::placeCaretAt(double localX) {
    // The boundary nearest to where the finger landed.
    double x = localX - (-options_.width / 2 + kPadding) + scroll_;
    // Starts with the boundary before the first character, which lies at x 0. The strict
    // comparison below keeps the earlier boundary on a tie.
    std::size_t best = 0;
    double bestDistance = std::abs(x);
    for (std::size_t pos = nextBoundary(text_, 0); pos <= text_.size(); pos = nextBoundary(text_, pos)) {
        double d = std::abs(x - xOf(pos));
        if (d < bestDistance) {
            best = pos;
            bestDistance = d;
        }
        // nextBoundary returns the end again from the end, so without this the loop would not
        // finish.
        if (pos == text_.size()) break;
    }
    moveCaret(best, false);
}

void TextField::keepCaretInView() {
    // Without the keyboard a field shows the start of its text, as a phone's fields do (a long
    // saved e-mail address reads from its first letter); while typing, the caret stays in view.
    if (!hasFocus()) {
        scroll_ = 0;
        return;
    }
    const TextStyle& style = shown_->style();
    auto widthOf = [&](const std::string& t) { return measureText(style, t).width; };
    std::string composing = options_.isSecure ? masked(composition_) : composition_;
    // A negative cursor counts as 0; one past the end takes the whole composition.
    std::string composed = utf8Prefix(composing, static_cast<std::size_t>(std::max(0, compositionCursor_)));
    double caretX = xOf(caret_) + widthOf(composed);
    // A composition keeps its end in view, the caret always.
    double endX = xOf(caret_) + widthOf(composing);
    // Needed for the last clamp. With room for 188, a text of 250 scrolls by 62; when it shrinks
    // to 200 the clamp brings that down to 12, so no gap opens on the right.
    double total = widthOf(shownText()) + widthOf(composing);
    double room = options_.width - 2 * kPadding;
    // Order matters: the composition's end is brought into view first, then the caret, which wins
    // when both do not fit.
    scroll_ = std::max(scroll_, endX - room);
    if (caretX - scroll_ > room) scroll_ = caretX - room;
    if (caretX < scroll_) scroll_ = caretX;
    // Nothing of the text stays hidden on the left while there is room on the right.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, total - room));
}

// Rebuilds what is seen from the text, caret, anchor, composition and focus. Code that changes one
// of these must call it afterwards. It sends no events.
void TextField::refresh() {
    enabled = options_.editable;  // the dump shows a locked field as not enabled
    bool focus = hasFocus();
    box_->fillColor = options_.editable ? kBoxFill : kLockedFill;
    box_->strokeColor = focus ? kFocusStroke : kBoxStroke;
    // Comes before the layout below, which places everything relative to scroll_.
    keepCaretInView();

    std::string shown = shownText();
    std::string composing = options_.isSecure ? masked(composition_) : composition_;
    std::size_t caretChars = utf8Length(text_.substr(0, caret_));
    double left = -options_.width / 2 + kPadding - scroll_;
    // While composing, the composition sits at the caret, between the text's two parts.
    shown_->setText(composing.empty() ? shown : utf8Prefix(shown, caretChars));
    // Each part starts where the one before it ends, so a part's text has to be set before its
    // width is read. With "abcd", the caret after "b" and "x" being composed, the parts are "ab",
    // "x" and "cd".
    shown_->x = left;
    composing_->setText(composing);
    composing_->x = shown_->x + shown_->width;
    // Cuts at the byte length of the shown prefix, not at caret_, because bullets take more bytes
    // than most letters they hide.
    tail_->setText(composing.empty() ? "" : shown.substr(utf8Prefix(shown, caretChars).size()));
    tail_->x = composing_->x + composing_->width;
    underline_->isVisible = !composing.empty();
    underline_->x = composing_->x;
    underline_->width = composing_->width;

    double caretX = left + xOf(caret_);
    if (!composing.empty()) {
        auto cursor = static_cast<std::size_t>(std::max(0, compositionCursor_));
        caretX = composing_->x + measureText(composing_->style(), utf8Prefix(composing, cursor)).width;
    }
    caretMark_->isVisible = focus;
    caretMark_->x = caretX + kCaretWidth / 2;

    std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    // Hidden while composing, since the text after the caret is then shifted and the measured span
    // would not match it.
    selection_->isVisible = focus && from != to && composing.empty();
    selection_->x = left + xOf(from);
    selection_->width = xOf(to) - xOf(from);
}

void TextField::emit(FieldPhase phase) {
    if (options_.onEvent) {
        auto handler = options_.onEvent;  // the handler may remove the field
        handler(FieldEvent{phase, this});
    }
}

// Puts `typed` in place of the selection, or at the caret when there is none. Returns true only if
// the text changed, which callers use to decide whether to send Editing.
bool TextField::replaceSelection(const std::string& typed) {
    std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    std::string kept = text_.substr(0, from) + text_.substr(to);
    // What does not fit is cut from what comes in, never from what is there.
    std::size_t room = options_.maxBytes > kept.size() ? options_.maxBytes - kept.size() : 0;
    // With a limit of 10 bytes, 8 in the field and 3 of them selected, 5 are kept and 5 of the
    // incoming bytes fit.
    std::string in = cutToBytes(typed, room);
    std::string next = text_.substr(0, from) + in + text_.substr(to);
    // Nothing changed, for instance when nothing fits at a bare caret or the selection is replaced
    // by the same text. The selection still closes.
    if (next == text_) {
        anchor_ = caret_;
        refresh();
        return false;
    }
    text_ = std::move(next);
    caret_ = anchor_ = from + in.size();
    refresh();
    return true;
}

void TextField::onText(const std::string& typed) {
    // Committed text ends the composition it came from.
    if (!composition_.empty()) {
        // Done before the checks below, so an empty commit also ends the composition.
        composition_.clear();
        refresh();
    }
    if (!options_.editable || typed.empty()) return;
    if (replaceSelection(typed)) emit(FieldPhase::Editing);
}

// Takes over a complete editing state held elsewhere instead of a single change. Selection
// positions are in characters; a move of the selection alone redraws without an event.
void TextField::mirror(const std::string& text, std::size_t selectionStart, std::size_t selectionEnd,
                       const std::string& composition) {
    if (!options_.editable) return;
    // The same line break rule and byte limit as for a paste, so the result can differ from what
    // was passed in.
    std::string next = cutToBytes(oneLine(text), options_.maxBytes);
    // Compared before `next` is moved away.
    bool changed = next != text_;
    text_ = std::move(next);
    anchor_ = byteOf(text_, selectionStart);
    // The caret goes to the later end, and an end smaller than the start collapses to the start.
    caret_ = byteOf(text_, std::max(selectionStart, selectionEnd));
    composition_ = oneLine(composition);
    compositionCursor_ = int(utf8Length(composition_));
    refresh();
    if (changed) emit(FieldPhase::Editing);
}

void TextField::onCompose(const std::string& composing, int cursor) {
    if (!options_.editable) return;
    // A composition takes the place of the selection, as typing would.
    if (composition_.empty() && !composing.empty() && caret_ != anchor_ && replaceSelection(""))
        emit(FieldPhase::Editing);
    // Kept apart from text_ until it is committed through onText; an empty string cancels it.
    composition_ = composing;
    compositionCursor_ = cursor;
    refresh();
}

void TextField::erase(bool before) {
    if (!options_.editable) return;
    // Without a selection, the neighbouring character is selected first, so both cases share the
    // same removal. With a selection, `before` makes no difference.
    if (caret_ == anchor_) {
        std::size_t other = before ? previousBoundary(text_, caret_) : nextBoundary(text_, caret_);
        // At the start or end of the text there is nothing to remove, and no event is sent.
        if (other == caret_) return;
        anchor_ = other;
    }
    if (replaceSelection("")) emit(FieldPhase::Editing);
}

// Returns true for a shortcut it knows even when it could not act, so a refused copy is not passed
// on as an ordinary key.
bool TextField::onShortcut(const std::string& key) {
    if (key == "a") {
        selectAll();
        return true;
    }
    // A masked field never gives its text away.
    bool mayCopy = !options_.isSecure && caret_ != anchor_;
    if (key == "c") {
        if (mayCopy) setClipboardText(selectedText());
        return true;
    }
    if (key == "x") {
        if (mayCopy && options_.editable) {
            setClipboardText(selectedText());
            // A selection is certain here, so this removes exactly what was copied.
            erase(true);
        }
        return true;
    }
    if (key == "v") {
        // An empty clipboard leaves the selection in place instead of deleting it.
        std::string pasted = oneLine(clipboardText());
        if (options_.editable && !pasted.empty() && replaceSelection(pasted)) emit(FieldPhase::Editing);
        return true;
    }
    return false;
}

// Returns whether the key is used up. The checks run in order: submit and back work even during a
// composition, then the input method has its claim, then shortcuts, then editing.
bool TextField::onKey(const KeyEvent& e) {
    const std::string& key = e.keyName;
    bool repeat = e.phase == "repeat";
    // Releases are used up without effect while the field has the focus.
    if (e.phase != "down" && !repeat) return true;
    // The return and back keys act once, on their first press.
    if (key == "return" || key == "keypad enter") {
        if (!repeat) emit(FieldPhase::Submitted);
        return true;
    }
    // The back key dismisses the keyboard first, as on a phone.
    if (key == "back") {
        if (!repeat) setKeyboardFocus(nullptr);
        return true;
    }
    // While composing, the editing keys are the input method's: they edit the composition.
    bool editingKey = key == "backspace" || key == "delete" || key == "left" || key == "right" || key == "home" ||
                      key == "end" || (e.command && key.size() == 1);
    // Claims the editing keys without acting on them, so neither the text nor a key listener
    // elsewhere reacts while they edit the composition.
    if (!composition_.empty()) return editingKey;
    if (e.command && onShortcut(key)) return true;
    // With bytes 2 to 5 selected, left goes to 2 and right to 5; with shift the caret moves on by
    // one character and the anchor stays.
    std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    if (key == "backspace") erase(true);
    else if (key == "delete") erase(false);
    // Left and right close a selection at its side, or step over one character.
    else if (key == "left") moveCaret(from != to && !e.shift ? from : previousBoundary(text_, caret_), e.shift);
    else if (key == "right") moveCaret(from != to && !e.shift ? to : nextBoundary(text_, caret_), e.shift);
    else if (key == "home") moveCaret(0, e.shift);
    else if (key == "end") moveCaret(text_.size(), e.shift);
    else return false;
    // Used up even when the caret was already at the edge and did not move.
    return true;
}

void TextField::focusChanged(bool focus) {
    // Leaving the field cancels what the input method was composing there.
    if (!focus) composition_.clear();
    // Redrawn before the event, so a handler finds the field in its new look.
    refresh();
    emit(focus ? FieldPhase::Began : FieldPhase::Ended);
}

void setKeyboardFocus(TextField* field) {
    // Asking for a removed or locked field is the same as asking for none: the current field loses
    // the focus.
    if (field && (field->removed() || !field->editable())) field = nullptr;
    TextField* old = focused().get();
    // Focusing the same field again sends no second Began.
    if (old == field) return;
    // Moved before the fields are told, because their refresh asks hasFocus: the old one then
    // hides its caret and scrolls back to the start.
    focused() = Handle<TextField>(field);
    if (Runtime* rt = Runtime::current()) {
        rt->input.setTextInputWanted(field != nullptr);
        rt->input.setTextInputTarget(Handle<Node>(field));
    }
    // The old field's Ended comes before the new field's Began, so a form can store one value
    // before the next is edited.
    if (old) old->focusChanged(false);
    if (field) field->focusChanged(true);
}

TextField* keyboardFocus() { return focused().get(); }

Handle<TextField> newTextField(Group& parent, TextFieldOptions options) {
    return &parent.emplace<TextField>(std::move(options));
}

}  // namespace stallora::platform::controls
