// A text field behind a real window on SDL's dummy video driver: the input method's composition,
// committed text, held keys and the input method's window rectangle, all as SDL events.
#include <SDL.h>

#include <cmath>

#include "common/window_fixture.h"
#include "controls_fixture.h"

namespace stallora::platform::controls {
namespace {

// Queues synthetic SDL events and checks what the focused field and SDL's text input state look
// like afterwards. composing(), typed(), key() and click() only push events; nothing reaches the
// field until rt->pumpEvents() drains the queue, so a test can queue a whole sequence and judge
// its end result. Each test gives the field the focus through focusByClick() before it sends text
// or keys. Stage coordinates become window pixels through the runtime's viewport.
class TextFieldWindowTest : public ::stallora::testing::DummyWindowTest {
protected:
    void SetUp() override {
        DummyWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the field would be built on a runtime that may not exist.
        if (HasFatalFailure()) return;
        field = newTextField(rt->stage(), {.id = "name", .width = 180, .height = 30});
        // focusByClick() clicks stage point (0, 40), so the two have to change together.
        field->y = 40;
    }
    void TearDown() override {
        setKeyboardFocus(nullptr);
        DummyWindowTest::TearDown();
    }

    // Focus through the window, as a click would give it; the next pump turns text input on.
    void focusByClick() {
        click(0, 40);
        ASSERT_TRUE(rt->pumpEvents());
        ASSERT_TRUE(field->hasFocus());
        ASSERT_TRUE(SDL_IsTextInputActive());
    }
    void click(double stageX, double stageY) {
        const Viewport& v = rt->viewport();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(v.toPixelX(stageX));
            e.button.y = int(v.toPixelY(stageY));
            SDL_PushEvent(&e);
        }
    }
    void composing(const char* text, int start) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        // A plain editing event holds 32 bytes with the terminator, so anything past 31 bytes is
        // cut off here without an error.
        SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
        e.edit.start = start;
        e.edit.length = 0;
        // SDL_PushEvent returns 0 for an event dropped by a filter and a negative number on error,
        // so only 1 means it was queued.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void typed(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // The field's box in window coordinates (the dummy window has the device's pixel size).
    WindowRect fieldRect() const {
        Bounds b = field->contentBounds();
        const Viewport& v = rt->viewport();
        auto px = [&](double x) { return int(std::lround(v.toPixelX(x))); };
        auto py = [&](double y) { return int(std::lround(v.toPixelY(y))); };
        // Each edge is rounded before the width is taken: edges at 10.4 and 20.6 give 10 and 21, a
        // width of 11, where rounding the width itself would give 10.
        return {px(b.xMin), py(b.yMin), px(b.xMax) - px(b.xMin), py(b.yMax) - py(b.yMin)};
    }

    Handle<TextField> field;
};

TEST_F(TextFieldWindowTest, TheCompositionShowsUntilCommittedOrCancelled) {
    focusByClick();
    const char* ni = "\xE4\xBD\xA0";
    composing("ni", 2);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->composition(), "ni");
    EXPECT_EQ(field->text(), "");

    // The input method commits: the text, then an empty composition.
    typed(ni);
    composing("", 0);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->text(), ni);
    EXPECT_EQ(field->composition(), "");

    composing("hao", 3);
    composing("", 0);  // cancelled
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->text(), ni);
    EXPECT_EQ(field->composition(), "");
}

TEST_F(TextFieldWindowTest, ALongCompositionArrivesWhole) {
    focusByClick();
    // Longer than the 32 bytes of a plain editing event.
    const std::string longText = "zhongguoren zhongguocai zhongguohua";
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // Whoever takes this event off the queue frees the text with SDL_free, so it needs its own SDL
    // allocation rather than a pointer into longText.
    e.editExt.text = SDL_strdup(longText.c_str());
    e.editExt.start = 5;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->composition(), longText);
}

TEST_F(TextFieldWindowTest, HeldBackspaceDeletesOnEveryRepeat) {
    field->setText("abcdef");
    focusByClick();
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    for (int i = 0; i < 3; ++i) key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(TextFieldWindowTest, ShortcutsUseTheSystemClipboard) {
    field->setText("player85041899");
    focusByClick();
    ASSERT_EQ(SDL_SetClipboardText("Rilva Fan"), 0) << SDL_GetError();
    key(SDL_KEYDOWN, SDLK_a, false, KMOD_LCTRL);
    key(SDL_KEYDOWN, SDLK_v, false, KMOD_LCTRL);
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_LEFT, true);
    key(SDL_KEYDOWN, SDLK_LEFT, false, KMOD_LSHIFT);
    key(SDL_KEYDOWN, SDLK_c, false, KMOD_RCTRL);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(field->text(), "Rilva Fan");
    // The paste replaces the selected text and leaves the caret at 9; two plain steps left bring
    // it to 7, and the shifted one to 6, selecting the single character that is then copied.
    EXPECT_EQ(field->caret(), 6u);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "F");
    SDL_free(copied);
}

TEST_F(TextFieldWindowTest, TheInputMethodWindowIsPlacedAtTheFocusedField) {
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_FALSE(rt->textInputRect());
    focusByClick();
    ASSERT_TRUE(rt->textInputRect());
    EXPECT_EQ(*rt->textInputRect(), fieldRect());

    // It follows the field when the field moves.
    field->x = -100;
    field->y = -60;
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_EQ(*rt->textInputRect(), fieldRect());

    // No field, no typing.
    setKeyboardFocus(nullptr);
    ASSERT_TRUE(rt->pumpEvents());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_FALSE(rt->textInputRect());
}

}  // namespace
}  // namespace stallora::platform::controls
