// Text fields: focus, typing, backspace over multi-byte characters and held down, the input
// method's composition, return, masking, locking, and the headless driver's "text" typing into
// the focused field.
#include "controls_fixture.h"
#include "platform/automation/driver.h"

namespace stallora::platform::controls {
namespace {

class TextFieldTest : public ControlsTest {
protected:
    Handle<TextField> make(const std::string& id, double y, TextFieldOptions o = {}) {
        o.id = id;
        o.onEvent = [this](const FieldEvent& e) { events.push_back({e.phase, e.field->id}); };
        auto f = newTextField(stage(), o);
        f->y = y;
        return f;
    }
    std::vector<std::pair<FieldPhase, std::string>> events;
};

TEST_F(TextFieldTest, TypingGoesToTheFocusedFieldOnly) {
    auto a = make("a", -50);
    auto b = make("b", 50);
    rt.input.text("lost");  // no focus yet
    rt.tap(0, -50);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(rt.input.textInputWanted());
    rt.input.text("Kim");
    rt.tap(0, 50);
    rt.input.text("Lee");
    EXPECT_EQ(a->text(), "Kim");
    EXPECT_EQ(b->text(), "Lee");
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], std::make_pair(FieldPhase::Began, std::string("a")));
    EXPECT_EQ(events[1], std::make_pair(FieldPhase::Editing, std::string("a")));
    EXPECT_EQ(events[2], std::make_pair(FieldPhase::Ended, std::string("a")));
    EXPECT_EQ(events[3], std::make_pair(FieldPhase::Began, std::string("b")));
    setKeyboardFocus(nullptr);
    EXPECT_FALSE(rt.input.textInputWanted());
    EXPECT_EQ(keyboardFocus(), nullptr);
}

TEST_F(TextFieldTest, EditingKeys) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<std::string> keys;
        std::string text;
    };
    const Case cases[] = {
        {"backspace drops one letter", "abc", {"backspace"}, "ab"},
        {"backspace drops a whole Chinese character", "a\xE9\x99\xB3", {"backspace"}, "a"},
        {"backspace on empty does nothing", "", {"backspace", "backspace"}, ""},
        {"other keys type nothing", "ab", {"left", "a"}, "ab"},
    };
    for (const Case& c : cases) {
        auto f = make("f", 0, {.text = c.start});
        setKeyboardFocus(f.get());
        for (const auto& k : c.keys) rt.input.key(k, "down");
        EXPECT_EQ(f->text(), c.text) << c.what;
        setKeyboardFocus(nullptr);
        remove(Handle<Node>(f));
        rt.step(0);
    }
}

TEST_F(TextFieldTest, ReturnReportsSubmittedAndBackDismisses) {
    auto f = make("f", 0);
    setKeyboardFocus(f.get());
    events.clear();
    EXPECT_TRUE(rt.input.key("return", "down"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, FieldPhase::Submitted);
    EXPECT_TRUE(f->hasFocus()) << "the screen decides what return does";
    EXPECT_TRUE(rt.input.key("back", "down"));
    EXPECT_FALSE(f->hasFocus());
    EXPECT_FALSE(rt.input.key("back", "down")) << "without a keyboard the back key is the screen's";
}

TEST_F(TextFieldTest, MaskedFieldsShowBulletsInTheDump) {
    auto f = make("password", 0, {.text = "sécret", .isSecure = true});
    EXPECT_EQ(f->text(), "sécret");
    nlohmann::json d = dump(*f);
    EXPECT_EQ(d["kind"], "field");
    EXPECT_EQ(d["id"], "password");
    EXPECT_EQ(d["text"], "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    f->setSecure(false);
    EXPECT_EQ(dump(*f)["text"], "sécret");
}

TEST_F(TextFieldTest, LockedFieldTakesNoFocusAndNoTyping) {
    auto f = make("locked", 0, {.text = "fixed", .editable = false});
    rt.tap(0, 0);
    EXPECT_FALSE(f->hasFocus());
    setKeyboardFocus(f.get());
    EXPECT_FALSE(f->hasFocus());
    rt.input.text("x");
    EXPECT_EQ(f->text(), "fixed");
    EXPECT_EQ(dump(*f)["enabled"], false);
    f->setEditable(true);
    EXPECT_EQ(dump(*f)["enabled"], true);
    rt.tap(0, 0);
    EXPECT_TRUE(f->hasFocus());
    f->setEditable(false);
    EXPECT_FALSE(f->hasFocus()) << "locking a field takes its keyboard away";
}

TEST_F(TextFieldTest, LengthLimitNeverSplitsACharacter) {
    auto f = make("f", 0, {.maxBytes = 4});
    setKeyboardFocus(f.get());
    rt.input.text("ab\xE9\x99\xB3");  // 2 + 3 bytes: the character does not fit
    EXPECT_EQ(f->text(), "ab");
    rt.input.text("c");
    EXPECT_EQ(f->text(), "abc");
    f->setText("\xE9\x99\xB3\xE5\xA4\xA7");
    EXPECT_EQ(f->text(), "\xE9\x99\xB3");
}

TEST_F(TextFieldTest, RemovedFieldHearsNothingAndStopsTextInput) {
    auto f = make("f", 0);
    setKeyboardFocus(f.get());
    remove(Handle<Node>(f));
    rt.step(0);  // destroyed at the safe point
    EXPECT_EQ(keyboardFocus(), nullptr);
    EXPECT_FALSE(rt.input.textInputWanted());
    rt.input.text("late");  // nothing to crash into
    EXPECT_EQ(rt.input.textListeners.size(), 0u);
}

TEST_F(TextFieldTest, DriverTypesIntoTheFocusedField) {
    auto f = make("name", 40);
    automation::Driver driver(rt);
    std::string error;
    ASSERT_TRUE(driver.loadText("0 tap 0 40\n0 text Rilva \xE9\x99\xB3\n10 key backspace\n", "typing", error)) << error;
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_EQ(f->text(), "Rilva \xE9\x99\xB3");
    rt.advance(10);
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_EQ(f->text(), "Rilva ");
}

// The input method's composition: shown after the text, never part of it until committed.
TEST_F(TextFieldTest, CompositionShowsAfterTheTextUntilCommittedOrCancelled) {
    const std::string chen = "\xE9\x99\xB3";
    auto a = make("a", -50, {.text = "Li "});
    auto b = make("b", 50);
    rt.input.compose("chen", 4);  // no focus: nowhere to show it
    EXPECT_EQ(a->composition(), "");
    setKeyboardFocus(a.get());
    events.clear();

    rt.input.compose("chen", 4);
    EXPECT_EQ(a->composition(), "chen");
    EXPECT_EQ(a->text(), "Li ");
    EXPECT_EQ(dump(*a)["text"], "Li ");
    EXPECT_EQ(dump(*a)["composition"], "chen");
    EXPECT_TRUE(events.empty()) << "composing is not editing";
    rt.input.key("backspace", "down");  // the input method's own key while composing
    EXPECT_EQ(a->text(), "Li ");

    // Committed: the text arrives, the composition goes.
    rt.input.text(chen);
    rt.input.compose("", 0);
    EXPECT_EQ(a->text(), "Li " + chen);
    EXPECT_EQ(a->composition(), "");
    EXPECT_FALSE(dump(*a).contains("composition"));

    // Cancelled: nothing is typed.
    rt.input.compose("da", 2);
    rt.input.compose("", 0);
    EXPECT_EQ(a->text(), "Li " + chen);
    EXPECT_EQ(a->composition(), "");

    // Leaving the field cancels it too, and the next field starts clean.
    rt.input.compose("da", 2);
    setKeyboardFocus(b.get());
    EXPECT_EQ(a->composition(), "");
    EXPECT_EQ(b->composition(), "");
}

TEST_F(TextFieldTest, ALongCompositionScrollsTheTextSoItsEndStaysInView) {
    auto f = make("f", 0, {.width = 120, .text = "Rilva"});
    setKeyboardFocus(f.get());
    auto textX = [&] { return f->child(1).x; };  // the field's text, after its box
    double before = textX();
    rt.input.compose("zhongguocaiguanzi", 17);
    EXPECT_LT(textX(), before);
    Bounds shown = f->child(2).contentBounds();  // the composition
    EXPECT_LE(shown.xMax, f->contentBounds().xMax);
    rt.input.compose("", 0);
    EXPECT_DOUBLE_EQ(textX(), before);
}

TEST_F(TextFieldTest, AMaskedFieldMasksItsCompositionAndFocusLossClearsTheTypingTarget) {
    auto secret = make("s", -50, {.isSecure = true});
    setKeyboardFocus(secret.get());
    rt.input.compose("ab", 2);
    EXPECT_EQ(dump(*secret)["composition"], "\xE2\x80\xA2\xE2\x80\xA2");
    setKeyboardFocus(nullptr);
    EXPECT_FALSE(rt.input.textInputTarget());
}

TEST_F(TextFieldTest, HeldBackspaceRepeatsOtherHeldKeysDoNot) {
    auto f = make("f", 0, {.text = "abcd\xE9\x99\xB3"});
    setKeyboardFocus(f.get());
    EXPECT_EQ(rt.input.textInputTarget().get(), f.get());
    rt.input.key("backspace", "down");
    rt.input.key("backspace", "repeat");
    rt.input.key("backspace", "repeat");
    EXPECT_EQ(f->text(), "ab");
    events.clear();
    rt.input.key("return", "repeat");
    rt.input.key("back", "repeat");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(f->hasFocus()) << "a held back key dismisses once, on its first press";
    rt.input.key("backspace", "up");
    EXPECT_EQ(f->text(), "ab");
}

TEST(Utf8, LengthAndDropLast) {
    EXPECT_EQ(utf8Length(""), 0u);
    EXPECT_EQ(utf8Length("abc"), 3u);
    EXPECT_EQ(utf8Length("\xE9\x99\xB3\xE5\xA4\xA7"), 2u);
    EXPECT_EQ(utf8DropLast("\xE9\x99\xB3\xE5\xA4\xA7"), "\xE9\x99\xB3");
    EXPECT_EQ(utf8DropLast("x"), "");
    EXPECT_EQ(utf8Prefix("a\xE9\x99\xB3" "b", 2), "a\xE9\x99\xB3");
    EXPECT_EQ(utf8Prefix("ab", 0), "");
    EXPECT_EQ(utf8Prefix("ab", 5), "ab");
}

}  // namespace
}  // namespace stallora::platform::controls
