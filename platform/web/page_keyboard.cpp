#include "platform/web/page_keyboard.h"

#include <emscripten.h>

#include <cmath>
#include <string>

#include "platform/controls/text_field.h"
#include "platform/runtime.h"

namespace stallora::platform::web {

namespace {

using controls::FieldKind;
using controls::TextField;

// What the page's input element was last told.
struct Shown {
    bool visible = false;  // the page's input is shown (its field may be gone since, removed with its screen)
    Handle<Node> field;
    Bounds bounds{};
    bool secure = false;
    std::string text;  // what the page's input holds, as far as the game knows
};
Shown& shown() {
    static Shown state;
    return state;
}

const char* kindName(const TextField& field) {
    if (field.isSecure()) return "password";
    switch (field.fieldKind()) {
        case FieldKind::Email: return "email";
        case FieldKind::Name: return "name";
        case FieldKind::Username: return "username";
        case FieldKind::Text: break;
    }
    return "text";
}

bool sameBounds(const Bounds& a, const Bounds& b) {
    auto near = [](double x, double y) { return std::abs(x - y) < 0.01; };
    return near(a.xMin, b.xMin) && near(a.xMax, b.xMax) && near(a.yMin, b.yMin) && near(a.yMax, b.yMax);
}

// The field's place in stage units, the stage's content size, its kind and its look; the page
// turns stage units into its own pixels as the canvas is laid out.
void tellPage(Runtime& rt, const TextField& field, const Bounds& b, bool withText) {
    const TextStyle& style = field.style();
    EM_ASM(
        {
            Stallora.keyboard.place({
                x : $0, y : $1, width : $2, height : $3, contentWidth : $4, contentHeight : $5,
                kind : UTF8ToString($6), fontSize : $7, bold : $8 != 0,
                text : $9 ? UTF8ToString($10) : null
            });
        },
        b.xMin, b.yMin, b.xMax - b.xMin, b.yMax - b.yMin, rt.content().width, rt.content().height, kindName(field),
        style.size, style.font.find("Bold") != std::string::npos ? 1 : 0, withText ? 1 : 0,
        field.text().c_str());
}

TextField* focusedField(Runtime& rt) {
    if (!rt.input.textInputWanted()) return nullptr;
    auto* field = dynamic_cast<TextField*>(rt.input.textInputTarget().get());
    return field && field->hasFocus() && !field->removed() ? field : nullptr;
}

}  // namespace

void syncPageKeyboard(Runtime& rt) {
    Shown& last = shown();
    TextField* field = focusedField(rt);
    if (!field) {
        if (last.visible) EM_ASM({ Stallora.keyboard.hide(); });
        last = Shown{};
        return;
    }
    Bounds b = field->contentBounds();
    bool fresh = last.field.get() != field;
    bool changedText = field->text() != last.text;
    if (fresh || changedText || !sameBounds(b, last.bounds) || field->isSecure() != last.secure) {
        tellPage(rt, *field, b, fresh || changedText);
        last.visible = true;
        last.field = Handle<Node>(field);
        last.bounds = b;
        last.secure = field->isSecure();
        last.text = field->text();
    }
}

}  // namespace stallora::platform::web

// What the page's input element reports.
extern "C" {

// The input element's whole state after an edit (typing, composing, pasting, deleting, moving
// the caret): text, selection in characters, and what is being composed at the caret. Answers
// the field's text, which may be shorter (a field's length limit): the page then takes it.
EMSCRIPTEN_KEEPALIVE const char* stallora_keyboard_edit(const char* text, int selectionStart, int selectionEnd,
                                                        const char* composition) {
    using namespace stallora::platform;
    static std::string answer;
    answer.clear();
    Runtime* rt = Runtime::current();
    controls::TextField* field = rt ? web::focusedField(*rt) : nullptr;
    if (!field) return "";
    field->mirror(text, std::size_t(std::max(0, selectionStart)), std::size_t(std::max(0, selectionEnd)),
                  composition);
    // The field may have gone with the edit (its handler may leave the screen).
    if (web::focusedField(*rt) != field) return "";
    answer = field->text();
    web::shown().text = answer;
    return answer.c_str();
}

// A key pressed in the input element that the game acts on itself ("return").
EMSCRIPTEN_KEEPALIVE void stallora_keyboard_key(const char* name) {
    using namespace stallora::platform;
    if (Runtime* rt = Runtime::current()) {
        rt->input.key(KeyEvent{name, "down"});
        rt->input.key(KeyEvent{name, "up"});
    }
}

// The player left the input element (a tap elsewhere, the keyboard closed): the keyboard focus
// goes, as when a phone's keyboard is dismissed.
EMSCRIPTEN_KEEPALIVE void stallora_keyboard_closed() {
    using namespace stallora::platform;
    if (Runtime::current() && controls::keyboardFocus()) controls::setKeyboardFocus(nullptr);
}
}
