// Text fields: focus, typing, backspace over multi-byte characters and held down, the input
// method's composition, return, masking, locking, and the headless driver's "text" typing into
// the focused field; desktop editing: the caret, selections, Delete, the clipboard, held keys.
#include <algorithm>

#include "controls_fixture.h"
#include "platform/automation/driver.h"
#include "platform/input/clipboard.h"

namespace stallora::platform::controls {
namespace {

// Fields made here share the base fixture's headless runtime and report into one list, so a test
// can check the order of events across two fields as well as within one.
class TextFieldTest : public ControlsTest {
protected:
    // The options are taken by value and their `id` and `onEvent` are overwritten, so a test sets
    // only the rest, such as text, width or limits. The field is moved to `y` after it is made;
    // two fields at -50 and 50 can then be tapped apart.
    Handle<TextField> make(const std::string& id, double y, TextFieldOptions o = {}) {
        o.id = id;
        // The callback captures the fixture and stores the phase with a copy of the field's id, so
        // an entry stays readable after its field is gone.
        o.onEvent = [this](const FieldEvent& e) { events.push_back({e.phase, e.field->id}); };
        auto f = newTextField(stage(), o);
        f->y = y;
        return f;
    }
    // In order of arrival, for all fields from `make`. Giving a field the focus adds a `Began`, so
    // tests that count later events clear the list after focusing. The inherited TearDown drops
    // the focus while this list still exists, before the fixture's members are destroyed.
    std::vector<std::pair<FieldPhase, std::string>> events;
};

TEST_F(TextFieldTest, TypingGoesToTheFocusedFieldOnly) {
    auto a = make("a", -50);
    auto b = make("b", 50);
    // Text sent while no field has the focus is dropped, not kept for the next one: `a` ends up
    // with "Kim" alone.
    rt.input.text("lost");  // no focus yet
    rt.tap(0, -50);
    EXPECT_TRUE(a->hasFocus());
    EXPECT_TRUE(rt.input.textInputWanted());
    rt.input.text("Kim");
    rt.tap(0, 50);
    rt.input.text("Lee");
    EXPECT_EQ(a->text(), "Kim");
    EXPECT_EQ(b->text(), "Lee");
    // At least four, because typing "Lee" adds an edit of `b` after the ones checked below. The
    // order matters: `a` reports its end before `b` reports its beginning.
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
    // Each row starts from a text with the caret at its end, presses the keys in turn and compares
    // what remains. The Chinese character takes three bytes, so dropping a single byte would leave
    // broken UTF-8 behind. A letter key changes nothing, since letters arrive through
    // `rt.input.text` and not as keys.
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
        // The focus goes first, then the field; the zero-length step reaches the point where
        // removed nodes are destroyed, so the next row's field, with the same id and place, starts
        // alone on the stage.
        setKeyboardFocus(nullptr);
        remove(Handle<Node>(f));
        rt.step(0);
    }
}

TEST_F(TextFieldTest, ReturnReportsSubmittedAndBackDismisses) {
    auto f = make("f", 0);
    setKeyboardFocus(f.get());
    // Drops the `Began` that taking the focus reported, so the count below sees return alone.
    events.clear();
    EXPECT_TRUE(rt.input.key("return", "down"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, FieldPhase::Submitted);
    EXPECT_TRUE(f->hasFocus()) << "the screen decides what return does";
    // The result of `key` tells whether something took the key. The first back is used up by
    // closing the keyboard; the second finds no focused field and comes back false, which leaves
    // it free for the screen.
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
    // Six bullets of three bytes each, one for each character of "sécret". The é takes two bytes
    // in UTF-8, so masking by bytes would show seven and fail here. Only the dump is masked;
    // `text()` still returns the real words.
    EXPECT_EQ(d["text"], "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    f->setSecure(false);
    EXPECT_EQ(dump(*f)["text"], "sécret");
}

TEST_F(TextFieldTest, LockedFieldTakesNoFocusAndNoTyping) {
    auto f = make("locked", 0, {.text = "fixed", .editable = false});
    rt.tap(0, 0);
    EXPECT_FALSE(f->hasFocus());
    // The lock has to hold for focus set from code too, not just for taps.
    setKeyboardFocus(f.get());
    EXPECT_FALSE(f->hasFocus());
    rt.input.text("x");
    EXPECT_EQ(f->text(), "fixed");
    EXPECT_EQ(dump(*f)["enabled"], false);
    // Unlocking does not bring the focus back by itself; the field needs a new tap before it can
    // be typed into.
    f->setEditable(true);
    EXPECT_EQ(dump(*f)["enabled"], true);
    rt.tap(0, 0);
    EXPECT_TRUE(f->hasFocus());
    f->setEditable(false);
    EXPECT_FALSE(f->hasFocus()) << "locking a field takes its keyboard away";
}

TEST_F(TextFieldTest, LengthLimitNeverSplitsACharacter) {
    // The limit counts bytes, while cuts fall between characters. "ab" uses 2 of 4, and the
    // three-byte character would make 5, so it is dropped whole. "c" still fits and makes 3.
    auto f = make("f", 0, {.maxBytes = 4});
    setKeyboardFocus(f.get());
    rt.input.text("ab\xE9\x99\xB3");  // 2 + 3 bytes: the character does not fit
    EXPECT_EQ(f->text(), "ab");
    rt.input.text("c");
    EXPECT_EQ(f->text(), "abc");
    // `setText` obeys the same limit: two characters of three bytes make 6, so only the first is
    // kept, although one byte of room is left over.
    f->setText("\xE9\x99\xB3\xE5\xA4\xA7");
    EXPECT_EQ(f->text(), "\xE9\x99\xB3");
}

TEST_F(TextFieldTest, RemovedFieldHearsNothingAndStopsTextInput) {
    auto f = make("f", 0);
    setKeyboardFocus(f.get());
    // The field is removed while it still has the focus, so its destruction has to clear the
    // focus, the wish for text input and its listener; a listener left behind would be called on a
    // destroyed field by the text sent below.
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
    // Each script line is a time, a command and its arguments. The tap at (0, 40) must come before
    // the text, since it gives the field the focus; the backspace is due only at 10.
    ASSERT_TRUE(driver.loadText("0 tap 0 40\n0 text Rilva \xE9\x99\xB3\n10 key backspace\n", "typing", error)) << error;
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_EQ(f->text(), "Rilva \xE9\x99\xB3");
    // The clock has to reach 10 before the second `runDue` finds the backspace due. It removes the
    // last character and leaves the space before it, hence "Rilva " with its trailing blank.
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
    // Clears the focus event, so the list being empty further down proves that composing reported
    // nothing.
    events.clear();

    rt.input.compose("chen", 4);
    EXPECT_EQ(a->composition(), "chen");
    EXPECT_EQ(a->text(), "Li ");
    EXPECT_EQ(dump(*a)["text"], "Li ");
    EXPECT_EQ(dump(*a)["composition"], "chen");
    EXPECT_TRUE(events.empty()) << "composing is not editing";
    // While a composition is open the field ignores editing keys; otherwise this backspace would
    // eat the blank at the end of "Li ".
    rt.input.key("backspace", "down");  // the input method's own key while composing
    EXPECT_EQ(a->text(), "Li ");

    // Committed: the text arrives, the composition goes.
    rt.input.text(chen);
    // An empty composition closes the one in progress. Here it follows the committed text, so the
    // character stays and the dump loses its "composition" entry.
    rt.input.compose("", 0);
    EXPECT_EQ(a->text(), "Li " + chen);
    EXPECT_EQ(a->composition(), "");
    EXPECT_FALSE(dump(*a).contains("composition"));

    // Cancelled: nothing is typed.
    rt.input.compose("da", 2);
    // The same closing call with no text sent before it: "da" vanishes and the field keeps what it
    // had.
    rt.input.compose("", 0);
    EXPECT_EQ(a->text(), "Li " + chen);
    EXPECT_EQ(a->composition(), "");

    // Leaving the field cancels it too, and the next field starts clean.
    rt.input.compose("da", 2);
    // Moving the focus must neither commit "da" to `a` nor carry it over to `b`.
    setKeyboardFocus(b.get());
    EXPECT_EQ(a->composition(), "");
    EXPECT_EQ(b->composition(), "");
}

TEST_F(TextFieldTest, ALongCompositionScrollsTheTextSoItsEndStaysInView) {
    auto f = make("f", 0, {.width = 120, .text = "Rilva"});
    setKeyboardFocus(f.get());
    // Read afresh through the lambda, since the text's place changes as the field scrolls.
    auto textX = [&] { return f->child(1).x; };  // the field's text, after its box
    double before = textX();
    // The composition is 17 letters long and its cursor stands after the last one. With "Rilva"
    // before it, it is too wide for a box of 120, so the text has to shift left to keep the
    // composition's end inside.
    rt.input.compose("zhongguocaiguanzi", 17);
    EXPECT_LT(textX(), before);
    Bounds shown = f->child(2).contentBounds();  // the composition
    EXPECT_LE(shown.xMax, f->contentBounds().xMax);
    rt.input.compose("", 0);
    // Closing the composition must undo the scroll completely, not just keep the caret visible.
    EXPECT_DOUBLE_EQ(textX(), before);
}

TEST_F(TextFieldTest, AMaskedFieldMasksItsCompositionAndFocusLossClearsTheTypingTarget) {
    auto secret = make("s", -50, {.isSecure = true});
    setKeyboardFocus(secret.get());
    rt.input.compose("ab", 2);
    // Two composed letters, two bullets: what is being composed would otherwise show in a masked
    // field before it is committed.
    EXPECT_EQ(dump(*secret)["composition"], "\xE2\x80\xA2\xE2\x80\xA2");
    setKeyboardFocus(nullptr);
    EXPECT_FALSE(rt.input.textInputTarget());
}

TEST_F(TextFieldTest, HeldEditingKeysRepeatReturnAndBackDoNot) {
    auto f = make("f", 0, {.text = "abcd\xE9\x99\xB3"});
    setKeyboardFocus(f.get());
    EXPECT_EQ(rt.input.textInputTarget().get(), f.get());
    // One press and two repeats make three deletions: the three-byte character, then "d", then
    // "c", leaving "ab". Left and Delete follow the same rule, so one press and one repeat each
    // cross or remove two characters.
    rt.input.key("backspace", "down");
    rt.input.key("backspace", "repeat");
    rt.input.key("backspace", "repeat");
    EXPECT_EQ(f->text(), "ab");
    rt.input.key("left", "down");
    rt.input.key("left", "repeat");
    EXPECT_EQ(f->caret(), 0u);
    rt.input.key("delete", "down");
    rt.input.key("delete", "repeat");
    EXPECT_EQ(f->text(), "");
    f->setText("ab");
    events.clear();
    // Neither repeat came after a first press, so both must be ignored: return would otherwise add
    // a `Submitted` for as long as it is held.
    rt.input.key("return", "repeat");
    rt.input.key("back", "repeat");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(f->hasFocus()) << "a held back key dismisses once, on its first press";
    rt.input.key("backspace", "up");
    EXPECT_EQ(f->text(), "ab");
}

// Steps of an editing case: a key by its name ("ctrl+a", "shift+left"), or "=" and text typed.
void run(Runtime& rt, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        // The "=" only marks a step as text and is cut off before typing. Keys are only pressed,
        // never let go, so one step is one action.
        if (step[0] == '=') rt.input.text(step.substr(1));
        else rt.input.key(step, "down");
    }
}

TEST_F(TextFieldTest, EditsLikeADesktopField) {
    const std::string chen = "\xE9\x99\xB3";  // 陳, three bytes
    // `caret` is counted in characters, not bytes. In "a陳b" two lefts stop after "a", and typing X
    // gives "aX陳b" with the caret at 2, where a count of bytes would land inside the character on
    // the way.
    struct Case {
        const char* what;
        std::string start;
        std::vector<std::string> steps;
        std::string text;
        std::size_t caret;
    };
    // Selections run between a fixed anchor and the caret. In "abcd", left puts the caret at 3 and
    // two shift+lefts take it to 1, so "bc" is selected; typing X replaces it and gives "aXd" with
    // the caret at 2. An arrow without shift only closes the selection at that side: after
    // select-all, left lands at 0 and does not move a step further.
    const Case cases[] = {
        {"typing goes in at the caret", "abc", {"left", "left", "=X"}, "aXbc", 2},
        {"Home, then typing", "abc", {"home", "=X"}, "Xabc", 1},
        {"End after Home", "abc", {"home", "end", "=X"}, "abcX", 4},
        {"left stops at the start", "ab", {"left", "left", "left", "=X"}, "Xab", 1},
        {"right stops at the end", "ab", {"right", "=X"}, "abX", 3},
        {"Delete takes the character after the caret", "abc", {"home", "delete"}, "bc", 0},
        {"Delete at the end does nothing", "abc", {"delete"}, "abc", 3},
        {"backspace in the middle", "abc", {"left", "backspace"}, "ac", 1},
        {"the caret steps over a whole character", "a" + chen + "b", {"left", "left", "=X"}, "aX" + chen + "b", 2},
        {"Delete takes a whole character", "a" + chen + "b", {"home", "right", "delete"}, "ab", 1},
        {"select-all replaces the default name", "player85041899", {"ctrl+a", "=Rilva"}, "Rilva", 5},
        {"cmd is ctrl on a Mac", "player85041899", {"cmd+a", "=Rilva"}, "Rilva", 5},
        {"select-all, then Delete", "abc", {"ctrl+a", "delete"}, "", 0},
        {"select-all, then backspace", "abc", {"ctrl+a", "backspace"}, "", 0},
        {"shift+left selects, typing replaces it", "abcd", {"left", "shift+left", "shift+left", "=X"}, "aXd", 2},
        {"shift+Home selects to the start", "abcd", {"left", "shift+home", "backspace"}, "d", 0},
        {"shift+End selects to the end", "abcd", {"home", "right", "shift+end", "delete"}, "a", 1},
        {"left ends a selection at its start", "abcd", {"ctrl+a", "left", "=X"}, "Xabcd", 1},
        {"right ends a selection at its end", "abcd", {"ctrl+a", "right", "=X"}, "abcdX", 5},
        {"letter keys type nothing by themselves", "ab", {"a", "shift+a"}, "ab", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = make("f", 0, {.text = c.start});
        setKeyboardFocus(f.get());
        run(rt, c.steps);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(f->caret(), c.caret);
        // Equal ends mean an empty selection; each row finishes with an edit or a plain caret, so
        // a leftover selection would be an error.
        EXPECT_EQ(f->selectionStart(), f->selectionEnd()) << "nothing left selected";
        setKeyboardFocus(nullptr);
        remove(Handle<Node>(f));
        rt.step(0);
    }
}

TEST_F(TextFieldTest, SelectionsReportWhatTheyHold) {
    auto f = make("f", 0, {.text = "Rilva Fan"});
    setKeyboardFocus(f.get());
    // From the end of nine characters, three steps left select 6 to 9. The caret is the moving
    // end, so it reads 6, the same as the selection's start.
    run(rt, {"shift+left", "shift+left", "shift+left"});
    EXPECT_EQ(f->selectedText(), "Fan");
    EXPECT_EQ(f->selectionStart(), 6u);
    EXPECT_EQ(f->selectionEnd(), 9u);
    EXPECT_EQ(f->caret(), 6u);
    // True extends the selection instead of dropping it: the anchor stays at 9 and the caret goes
    // to 2.
    f->setCaret(2, true);
    EXPECT_EQ(f->selectedText(), "lva Fan") << "the anchor stays where the selection began";
    // Without the second argument the selection is dropped, and a place past the end is brought
    // back to the last one, here 9.
    f->setCaret(50);
    EXPECT_EQ(f->caret(), 9u);
    EXPECT_EQ(f->selectedText(), "");
    f->setText("new");
    EXPECT_EQ(f->caret(), 3u) << "a new text puts the caret at its end";
}

TEST_F(TextFieldTest, CopyCutAndPasteGoThroughTheClipboard) {
    auto a = make("a", -50, {.text = "Rilva Fan"});
    auto b = make("b", 50, {.text = "x"});
    // The clipboard is reached through free functions and not through the fixture's runtime, so
    // each test that reads it first sets it to a known text.
    setClipboardText("");
    setKeyboardFocus(a.get());
    run(rt, {"shift+home", "ctrl+c"});
    EXPECT_EQ(clipboardText(), "Rilva Fan");
    EXPECT_EQ(a->text(), "Rilva Fan") << "copying leaves the text";
    setKeyboardFocus(b.get());
    events.clear();
    // The first paste leaves the caret after the pasted words, so the second continues from there
    // instead of replacing them.
    run(rt, {"ctrl+v", "ctrl+v"});
    EXPECT_EQ(b->text(), "xRilva FanRilva Fan");
    EXPECT_EQ(events.size(), 2u) << "each paste is an edit";
    run(rt, {"ctrl+a", "ctrl+x"});
    EXPECT_EQ(b->text(), "");
    EXPECT_EQ(clipboardText(), "xRilva FanRilva Fan");
    // After the cut the field is empty and nothing is selected; copying then must not overwrite
    // the clipboard with an empty text.
    run(rt, {"ctrl+c"});
    EXPECT_EQ(clipboardText(), "xRilva FanRilva Fan") << "copying nothing keeps the clipboard";

    // A paste is one line, and never longer than the field takes.
    auto c = make("c", 0, {.text = "ab", .maxBytes = 12});
    // The line break of two characters becomes one blank, and so does the tab. "ab" already takes
    // 2 of the 12 bytes, so 10 remain for the paste: "one two th" goes in before "ab" and the rest
    // is cut off. The field's own text is never pushed out to make room.
    setClipboardText("one\r\ntwo\tthree\x01!");
    setKeyboardFocus(c.get());
    run(rt, {"home", "ctrl+v"});
    EXPECT_EQ(c->text(), "one two thab");
    EXPECT_EQ(c->caret(), 10u);
}

TEST_F(TextFieldTest, AMaskedFieldNeverGivesItsTextAway) {
    auto secret = make("password", 0, {.text = "s3cret!", .isSecure = true});
    setClipboardText("before");
    setKeyboardFocus(secret.get());
    // Copy and cut both do nothing here, and the whole text stays selected. That is why the paste
    // below replaces it entirely and does not add to it.
    run(rt, {"ctrl+a", "ctrl+c", "ctrl+x"});
    EXPECT_EQ(clipboardText(), "before");
    EXPECT_EQ(secret->text(), "s3cret!") << "cutting would copy: it does nothing";
    run(rt, {"ctrl+v"});
    EXPECT_EQ(secret->text(), "before") << "pasting into it still works";
}

TEST_F(TextFieldTest, TheCaretIsDrawnAtItsPlaceAndATapMovesIt) {
    auto f = make("f", 0, {.width = 180, .text = "Rilva"});
    // The field's parts are found by their order: 1 is the text, 4 the caret and 5 the tint of the
    // selection. A change to the order in which the field builds them breaks these lookups. The
    // lambdas read the places again on each call, because they move with every key.
    auto caretMark = [&]() -> const Node& { return f->child(4); };
    auto textLeft = [&] { return f->child(1).contentBounds().xMin; };
    auto textRight = [&] { return f->child(1).contentBounds().xMax; };
    EXPECT_FALSE(caretMark().isVisible) << "no caret without the keyboard";
    rt.tap(0, 0);  // the first tap gives the keyboard, the caret stays at the end
    ASSERT_TRUE(f->hasFocus());
    EXPECT_TRUE(caretMark().isVisible);
    EXPECT_NEAR(caretMark().contentBounds().centre().x, textRight(), 2);
    rt.input.key("home", "down");
    EXPECT_NEAR(caretMark().contentBounds().centre().x, textLeft(), 2);
    rt.input.key("right", "down");
    double afterOne = caretMark().contentBounds().centre().x;
    // Between the first and the last place: one step right moves the caret past the first letter
    // but leaves most of the word after it.
    EXPECT_GT(afterOne, textLeft() + 3);
    EXPECT_LT(afterOne, textRight() - 10);
    // Taps while typing put the caret at the nearest character boundary.
    rt.tap(textLeft() + 1, 0);
    EXPECT_EQ(f->caret(), 0u);
    rt.tap(textRight() - 1, 0);
    EXPECT_EQ(f->caret(), 5u);
    // A tap beyond the last letter picks the nearest boundary, which is the end of the text, and
    // still counts as a tap on the field.
    rt.tap(85, 0);  // right of the text, inside the box
    EXPECT_EQ(f->caret(), 5u);
    // A selection is tinted over exactly its characters.
    run(rt, {"shift+left", "shift+left"});
    // Two steps left from the end select the last two letters, so the tint must end where the text
    // ends and begin well before it.
    const Node& tint = f->child(5);
    EXPECT_TRUE(tint.isVisible);
    EXPECT_NEAR(tint.contentBounds().xMax, textRight(), 1);
    EXPECT_LT(tint.contentBounds().xMin, textRight() - 10);
}

TEST_F(TextFieldTest, ALongTextScrollsSoTheCaretStaysInView) {
    auto f = make("f", 0, {.width = 80, .text = "a rather long display name"});
    setKeyboardFocus(f.get());
    // The box stays put while the text inside scrolls, so it is read once and the caret is
    // measured against it.
    const Bounds box = f->contentBounds();
    auto caretX = [&] { return f->child(4).contentBounds().centre().x; };
    EXPECT_LE(caretX(), box.xMax);
    EXPECT_GT(f->child(1).contentBounds().xMax, box.xMax - 10) << "the end shows";
    rt.input.key("home", "down");
    EXPECT_GE(caretX(), box.xMin);
    // The text starts 6 inside the box's left edge when it is not scrolled, so Home has to take
    // back the whole scroll.
    EXPECT_NEAR(f->child(1).contentBounds().xMin, box.xMin + 6, 1) << "the start shows again";
    rt.input.key("end", "down");
    EXPECT_LE(caretX(), box.xMax);
}

TEST_F(TextFieldTest, ALongTextShowsItsStartWithoutTheKeyboard) {
    const std::string address = "a.rather.long.address.of.a.player@example-mail.com";
    struct Case {
        const char* what;
        // The address is wider than the box in every row. Rows with `typedInFirst` scroll to the
        // end first, which shows that losing the focus scrolls back; the other two show that a
        // field starts at its beginning without ever being focused.
        TextFieldOptions options;
        bool typedInFirst;  // focused, taken to the end, then left
    } cases[] = {
        {"locked", {.width = 180, .text = address, .editable = false}, false},
        {"editable, never focused", {.width = 180, .text = address}, false},
        {"left after typing at its end", {.width = 180, .text = address}, true},
        {"masked", {.width = 180, .text = address, .isSecure = true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = make("f", 0, c.options);
        const Bounds box = f->contentBounds();
        if (c.typedInFirst) {
            setKeyboardFocus(f.get());
            rt.input.key("end", "down");
            EXPECT_GT(f->child(1).contentBounds().xMax, box.xMax - 10) << "the end shows while typing";
            setKeyboardFocus(nullptr);
        }
        EXPECT_NEAR(f->child(1).contentBounds().xMin, box.xMin + 6, 1) << "the start shows";
        remove(Handle<Node>(f));
    }
}

TEST_F(TextFieldTest, ACompositionComesInAtTheCaret) {
    const std::string chen = "\xE9\x99\xB3";
    auto f = make("f", 0, {.text = "ab"});
    setKeyboardFocus(f.get());
    rt.input.key("left", "down");
    rt.input.compose("chen", 4);
    // While composing, child 1 ends at the caret, so the composition in child 2 begins right where
    // "a" stops and not after "b".
    EXPECT_NEAR(f->child(2).contentBounds().xMin, f->child(1).contentBounds().xMax, 1)
        << "the composition follows the text before the caret";
    // If this key moved the caret, the character would be committed before "a"; the expected "a陳b"
    // shows that it was ignored.
    rt.input.key("home", "down");  // the input method's while composing
    rt.input.text(chen);
    rt.input.compose("", 0);
    EXPECT_EQ(f->text(), "a" + chen + "b");
    EXPECT_EQ(f->caret(), 2u);
    // A composition started over a selection replaces it.
    run(rt, {"ctrl+a"});
    // The selected text goes as soon as composing starts, before anything is committed, so the
    // field is empty while "da" is still only a composition.
    rt.input.compose("da", 2);
    EXPECT_EQ(f->text(), "");
}

TEST_F(TextFieldTest, DriverKeysCarryTheirModifiers) {
    auto f = make("name", 40, {.text = "player85041899"});
    automation::Driver driver(rt);
    std::string error;
    // All lines are due at 0, so a single `runDue` plays them in order: the tap focuses the field,
    // ctrl+a selects the default name and the typed text replaces it; shift+home and ctrl+c then
    // copy the result. Without the modifiers the name would stay in place and nothing would reach
    // the clipboard.
    ASSERT_TRUE(driver.loadText("0 tap 0 40\n0 key ctrl+a\n0 text Rilva\n0 key shift+home\n0 key ctrl+c\n", "keys", error))
        << error;
    setClipboardText("");
    ASSERT_TRUE(driver.runDue(error)) << error;
    EXPECT_EQ(f->text(), "Rilva");
    EXPECT_EQ(clipboardText(), "Rilva");
}

// The browser page's own input element holds what a phone's keyboard typed; the field takes its
// whole state after each edit.
TEST_F(TextFieldTest, TakesTheStateOfThePagesInput) {
    struct Case {
        const char* what;
        std::string text;
        // The ends of the page's selection, counted in characters. The caret is expected at `to`
        // and the selection's start at `from`: in "a陳bc", 1 to 3 holds "陳b", whatever its length
        // in bytes.
        std::size_t from, to;
        std::string composition;
        std::size_t maxBytes;
        std::string kept;
        std::size_t caret, selectionStart;
        bool editing;
    };
    const std::string chen = "\xE9\x99\xB3";  // one character, three bytes
    // The last row works out the limit: "ab陳" is 5 bytes and only 4 are allowed, so the character
    // goes whole and the caret, given as 3, is brought back to 2. In the composing row "hao" is
    // kept apart and never joins the text.
    const Case cases[] = {
        {"typed, caret at the end", "ana@x.io", 8, 8, "", 1024, "ana@x.io", 8, 8, true},
        {"the caret moved, nothing typed", "start", 2, 2, "", 1024, "start", 2, 2, false},
        {"a selection in characters", "a" + chen + "bc", 1, 3, "", 1024, "a" + chen + "bc", 3, 1, true},
        {"composing at the caret", "ni", 2, 2, "hao", 1024, "ni", 2, 2, true},
        {"a paste with a line break is one line", "one\ntwo", 7, 7, "", 1024, "one two", 7, 7, true},
        {"cut to the limit, never inside a character", "ab" + chen, 3, 3, "", 4, "ab", 2, 2, true},
    };
    for (const Case& c : cases) {
        // The field always begins with "start", so the row that mirrors "start" again moves only
        // the caret and must not report an edit.
        auto f = make("f", 0, {.text = "start", .maxBytes = c.maxBytes});
        setKeyboardFocus(f.get());
        events.clear();
        f->mirror(c.text, c.from, c.to, c.composition);
        EXPECT_EQ(f->text(), c.kept) << c.what;
        EXPECT_EQ(f->caret(), c.caret) << c.what;
        EXPECT_EQ(f->selectionStart(), c.selectionStart) << c.what;
        EXPECT_EQ(f->composition(), c.composition) << c.what;
        // Only whether an edit was reported is compared, not how often.
        bool editing = std::count(events.begin(), events.end(), std::make_pair(FieldPhase::Editing, std::string("f"))) > 0;
        EXPECT_EQ(editing, c.editing) << c.what;
        setKeyboardFocus(nullptr);
        f->removeSelf();
    }
    // A locked field takes nothing.
    auto locked = make("locked", 0, {.text = "kept", .editable = false});
    locked->mirror("changed", 7, 7, "");
    EXPECT_EQ(locked->text(), "kept");
}

TEST(Utf8, LengthAndDropLast) {
    EXPECT_EQ(utf8Length(""), 0u);
    EXPECT_EQ(utf8Length("abc"), 3u);
    // Six bytes, two characters: length, dropping and prefixes all count characters.
    EXPECT_EQ(utf8Length("\xE9\x99\xB3\xE5\xA4\xA7"), 2u);
    EXPECT_EQ(utf8DropLast("\xE9\x99\xB3\xE5\xA4\xA7"), "\xE9\x99\xB3");
    EXPECT_EQ(utf8DropLast("x"), "");
    // The literal is split in two because "b" is a hex digit and would otherwise be read as part
    // of the escape before it. A prefix of 2 characters is 4 bytes here; asking for more than
    // there are, as below, returns the whole text.
    EXPECT_EQ(utf8Prefix("a\xE9\x99\xB3" "b", 2), "a\xE9\x99\xB3");
    EXPECT_EQ(utf8Prefix("ab", 0), "");
    EXPECT_EQ(utf8Prefix("ab", 5), "ab");
}

}  // namespace
}  // namespace stallora::platform::controls
