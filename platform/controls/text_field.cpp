#include "platform/controls/text_field.h"

#include <algorithm>

#include <nlohmann/json.hpp>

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

Handle<TextField>& focused() {
    static Handle<TextField> field;
    return field;
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string masked(const std::string& text) {
    std::string out;
    for (std::size_t i = 0, n = utf8Length(text); i < n; ++i) out += kBullet;
    return out;
}

// Cuts `text` to at most `maxBytes` without splitting a character.
std::string cutToBytes(const std::string& text, std::size_t maxBytes) {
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
        if (seen++ == count) break;
    }
    return text.substr(0, end);
}

TextField::TextField(TextFieldOptions options) : options_(std::move(options)), text_(options_.text) {
    id = options_.id;
    width = options_.width;
    height = options_.height;
    box_ = &emplace<Rect>(options_.width, options_.height);
    box_->strokeWidth = 1;
    TextStyle style = options_.style;
    style.align = TextAlign::Left;
    style.wrapWidth = 0;
    shown_ = &emplace<Text>("", style);
    shown_->anchorX = 0;
    shown_->x = -options_.width / 2 + kPadding;
    composing_ = &emplace<Text>("", style);
    composing_->anchorX = 0;
    composing_->alpha = kCompositionAlpha;
    underline_ = &emplace<Rect>(0, 1);
    underline_->anchorX = 0;
    underline_->fillColor = options_.style.color;
    underline_->y = options_.style.size / 2;
    caret_ = &emplace<Rect>(1.5, options_.style.size);
    caret_->fillColor = options_.style.color;
    // The text never spills out of the box.
    Mask clip;
    clip.file = "images/generic_mask.png";
    clip.width = 400;
    clip.height = 400;
    clip.xScale = options_.width / 400;
    clip.yScale = options_.height / 400;
    setMask(clip);
    refresh();

    touchListener = [this](const TouchEvent& e) {
        if (e.phase == TouchPhase::Ended && options_.editable) setKeyboardFocus(this);
        return true;
    };
    // A tap on the field is the field's: nothing behind it (a dismiss-the-keyboard tap) hears it.
    tapListener = [](const TapEvent&) { return true; };
    if (Runtime* rt = Runtime::current()) {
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
            return f && f->hasFocus() && f->onKey(e.keyName, e.phase);
        });
    }
}

TextField::~TextField() {
    if (Runtime* rt = Runtime::current()) {
        rt->input.textListeners.remove(textListener_);
        rt->input.compositionListeners.remove(compositionListener_);
        rt->input.keyListeners.remove(keyListener_);
        if (focused().get() == nullptr) rt->input.setTextInputWanted(false);
    }
}

void TextField::describe(nlohmann::json& out) const {
    out["text"] = shownText();
    if (!composition_.empty()) out["composition"] = options_.isSecure ? masked(composition_) : composition_;
}

std::string TextField::shownText() const { return options_.isSecure ? masked(text_) : text_; }

void TextField::setText(std::string text) {
    text_ = cutToBytes(text, options_.maxBytes);
    refresh();
}

void TextField::setSecure(bool on) {
    options_.isSecure = on;
    refresh();
}

void TextField::setEditable(bool on) {
    options_.editable = on;
    if (!on && hasFocus()) setKeyboardFocus(nullptr);
    refresh();
}

bool TextField::hasFocus() const { return focused().get() == this; }

void TextField::refresh() {
    enabled = options_.editable;  // the dump shows a locked field as not enabled
    shown_->setText(shownText());
    std::string composing = options_.isSecure ? masked(composition_) : composition_;
    composing_->setText(composing);
    bool focus = hasFocus();
    box_->fillColor = options_.editable ? kBoxFill : kLockedFill;
    box_->strokeColor = focus ? kFocusStroke : kBoxStroke;
    caret_->isVisible = focus;
    // Long texts scroll left so the end (where typing happens) stays in view.
    double room = options_.width - 2 * kPadding;
    double left = -options_.width / 2 + kPadding;
    double total = shown_->width + composing_->width;
    shown_->x = total > room ? left - (total - room) : left;
    composing_->x = shown_->x + shown_->width;
    underline_->isVisible = !composing.empty();
    underline_->x = composing_->x;
    underline_->width = composing_->width;
    // The caret sits where the input method's cursor is, inside the composition.
    double intoComposition = 0;
    if (!composing.empty()) {
        auto cursor = static_cast<std::size_t>(std::max(0, compositionCursor_));
        intoComposition = measureText(composing_->style(), utf8Prefix(composing, cursor)).width;
    }
    caret_->x = composing_->x + intoComposition + 1;
}

void TextField::emit(FieldPhase phase) {
    if (options_.onEvent) {
        auto handler = options_.onEvent;  // the handler may remove the field
        handler(FieldEvent{phase, this});
    }
}

void TextField::onText(const std::string& typed) {
    // Committed text ends the composition it came from.
    if (!composition_.empty()) {
        composition_.clear();
        refresh();
    }
    if (!options_.editable || typed.empty()) return;
    std::string next = text_ + typed;
    if (next.size() > options_.maxBytes) next = cutToBytes(next, options_.maxBytes);
    if (next == text_) return;
    text_ = std::move(next);
    refresh();
    emit(FieldPhase::Editing);
}

void TextField::onCompose(const std::string& composing, int cursor) {
    if (!options_.editable) return;
    composition_ = composing;
    compositionCursor_ = cursor;
    refresh();
}

void TextField::dropLast() {
    // While composing, backspace is the input method's: it edits the composition, not the text.
    if (!options_.editable || text_.empty() || !composition_.empty()) return;
    text_ = utf8DropLast(text_);
    refresh();
    emit(FieldPhase::Editing);
}

bool TextField::onKey(const std::string& key, const std::string& phase) {
    // Of the keys held down, only backspace repeats here.
    if (phase == "repeat") {
        if (key == "backspace") dropLast();
        return true;
    }
    if (phase != "down") return true;
    if (key == "backspace") {
        dropLast();
        return true;
    }
    if (key == "return" || key == "keypad enter") {
        emit(FieldPhase::Submitted);
        return true;
    }
    // The back key dismisses the keyboard first, as on a phone.
    if (key == "back") {
        setKeyboardFocus(nullptr);
        return true;
    }
    return false;
}

void TextField::focusChanged(bool focus) {
    // Leaving the field cancels what the input method was composing there.
    if (!focus) composition_.clear();
    refresh();
    emit(focus ? FieldPhase::Began : FieldPhase::Ended);
}

void setKeyboardFocus(TextField* field) {
    if (field && (field->removed() || !field->editable())) field = nullptr;
    TextField* old = focused().get();
    if (old == field) return;
    focused() = Handle<TextField>(field);
    if (Runtime* rt = Runtime::current()) {
        rt->input.setTextInputWanted(field != nullptr);
        rt->input.setTextInputTarget(Handle<Node>(field));
    }
    if (old) old->focusChanged(false);
    if (field) field->focusChanged(true);
}

TextField* keyboardFocus() { return focused().get(); }

Handle<TextField> newTextField(Group& parent, TextFieldOptions options) {
    return &parent.emplace<TextField>(std::move(options));
}

}  // namespace stallora::platform::controls
