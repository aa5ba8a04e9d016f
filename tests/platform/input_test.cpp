/*
 * Feeds touches, taps and keys into a runtime and checks which listeners hear them, in what order.
 * A touch goes to the front-most visible object under the finger, passes on to what lies behind
 * when a listener returns false, and stays with one object once that object has taken the focus.
 * Taps come from a begin and an end that are close together. Keys go through a list of listeners,
 * the newest first, until one returns true. The last test joins dragging, tweens and the clock.
 */
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

struct InputTest : ::testing::Test {
    Runtime rt;
    Group& view = rt.stage().emplace<Group>();
    // Listeners append here as they are called, so its contents give the order of delivery as well
    // as who was reached.
    std::vector<std::string> log;

    // Adds a square centred on x, y in front of the earlier ones. The value of takes is what its
    // listener returns: true keeps the touch, false lets it through.
    Handle<Rect> box(const std::string& name, double x, double y, double size, bool takes = true) {
        auto r = newRect(view, size, size);
        r->name = name;
        r->x = x;
        r->y = y;
        // Name and takes are copied because they end with this call; the log is reached through
        // the fixture.
        r->touchListener = [this, name, takes](const TouchEvent& e) {
            log.push_back(name + ":" + touchPhaseName(e.phase));
            return takes;
        };
        return r;
    }
};

TEST_F(InputTest, FrontMostVisibleObjectUnderTheFingerGetsTheTouch) {
    box("back", 0, 0, 100);
    auto front = box("front", 0, 0, 20);
    auto hidden = box("hidden", 0, 0, 10);
    hidden->isVisible = false;
    // The hidden box is the front-most here, but it is skipped as invisible.
    rt.touchBegin(5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began"}));
    log.clear();
    rt.touchEnd(40, 40);  // outside "front", no focus: goes to what is under the finger
    EXPECT_EQ(log, (std::vector<std::string>{"back:ended"}));
    EXPECT_EQ(rt.input.hitTest(5, 5), front.get());
    EXPECT_EQ(rt.input.hitTest(300, 300), nullptr);
}

TEST_F(InputTest, AnObjectThatDeclinesLetsTheTouchThroughAndGroupsHearTheirChildren) {
    box("back", 0, 0, 100);
    box("glass", 0, 0, 50, /*takes=*/false);
    // Each phase is offered afresh from front to back, so the glass hears the end although it
    // declined the beginning.
    rt.tap(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"glass:began", "back:began", "glass:ended", "back:ended"}));
    log.clear();
    auto g = newGroup(view);
    g->x = 200;
    newRect(*g, 10, 10);
    g->touchListener = [&](const TouchEvent&) { log.push_back("group"); return true; };
    // The rectangle spans 195 to 205 and has no listener of its own, so the touch reaches its
    // group's.
    rt.touchBegin(202, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"group"}));
}

TEST_F(InputTest, TouchFocusKeepsTheWholeTouchOnTheDraggedObject) {
    box("other", 100, 0, 40);
    auto piece = newRect(view, 20, 20);
    Point offset;
    piece->touchListener = [&](const TouchEvent& e) {
        // The target comes as a base pointer; the cast holds because this listener sits on a Rect.
        Rect* self = static_cast<Rect*>(e.target);
        if (e.phase == TouchPhase::Began) {
            self->toFront();
            // Without the focus, the move to 100, 0 would be delivered by position and could land
            // on "other".
            rt.input.setFocus(self);
            // Remembers where the piece was gripped, so it does not jump to the finger: 0 - 5
            // gives -5, and the end at 120, 10 puts it at 115, 5.
            offset = {self->x - e.x, self->y - e.y};
        } else {
            self->x = e.x + offset.x;
            self->y = e.y + offset.y;
        }
        log.push_back(std::string("piece:") + touchPhaseName(e.phase));
        return true;
    };
    rt.touchBegin(5, 5);
    rt.touchMove(100, 0);  // over "other": focus keeps it with the piece
    rt.touchEnd(120, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"piece:began", "piece:moved", "piece:ended"}));
    EXPECT_DOUBLE_EQ(piece->x, 115);
    EXPECT_DOUBLE_EQ(piece->y, 5);
    // The end of the touch releases the focus by itself; the listener never clears it.
    EXPECT_FALSE(rt.input.focus());
    // Focus on an object removed mid-touch: the rest of the touch goes nowhere, without harm.
    log.clear();
    rt.touchBegin(115, 5);
    piece->removeSelf();
    rt.touchMove(100, 0);
    rt.touchEnd(100, 0);
    // With the focused piece gone, the later phases go by position again and reach "other", which
    // is centred at 100, 0.
    EXPECT_EQ(log, (std::vector<std::string>{"piece:began", "other:moved", "other:ended"}));
}

TEST_F(InputTest, TapsMasksAndKeys) {
    int taps = 0;
    auto button = newRect(view, 40, 40);
    button->tapListener = [&](const TapEvent&) { ++taps; return true; };
    rt.tap(0, 0);
    rt.touchBegin(0, 0);
    // The finger is still inside the 40 × 40 button, so it is the distance from the start that
    // rules out a tap.
    rt.touchEnd(15, 15);  // moved too far: a drag, not a tap
    EXPECT_EQ(taps, 1);
    // A mask hides and shields what lies outside it.
    auto list = newGroup(view);
    list->x = 200;
    auto row = newRect(*list, 100, 10);
    // Adds ten, so the total tells this row's taps from the button's.
    row->tapListener = [&](const TapEvent&) { taps += 10; return true; };
    // The mask is scaled by 0.1 and moves with the list, so it covers 180 to 220. The row reaches
    // from 150 to 250: the tap at 210 counts, the one at 240 is on the row but masked off, and 1 +
    // 10 gives 11.
    list->setMask({"images/generic_mask.png", 400, 400, 0, 0, 0.1, 0.1});  // 40 × 40 around the origin
    rt.tap(210, 0);
    rt.tap(240, 0);
    EXPECT_EQ(taps, 11);
    std::vector<std::string> keys;
    rt.input.keyListeners.add([&](const KeyEvent& e) { keys.push_back("old:" + e.keyName); return false; });
    // Added last, asked first. It takes only "back", so "a" goes on to the older listener, which
    // declines it too, and key() returns false.
    rt.input.keyListeners.add([&](const KeyEvent& e) { keys.push_back("new:" + e.keyName); return e.keyName == "back"; });
    EXPECT_TRUE(rt.input.key("back"));
    EXPECT_FALSE(rt.input.key("a"));
    EXPECT_EQ(keys, (std::vector<std::string>{"new:back", "new:a", "old:a"}));
}

TEST(KeyNames, ModifiersComeBeforeTheKey) {
    struct Case {
        const char* name;
        const char* key;
        // Both ctrl and cmd set command. A plus sign separates only after a known modifier, so
        // "ctrl++" is command with the key "+", and "keypad +" stays whole.
        bool shift, command;
    } cases[] = {
        {"a", "a", false, false},          {"ctrl+a", "a", false, true},
        {"cmd+v", "v", false, true},       {"shift+left", "left", true, false},
        {"ctrl+shift+end", "end", true, true}, {"+", "+", false, false},
        {"ctrl++", "+", false, true},      {"keypad +", "keypad +", false, false},
        {"alt+x", "alt+x", false, false},  // not a modifier the game knows: the name as it is
    };
    for (const Case& c : cases) {
        KeyEvent e = keyEventFromName(c.name, "down");
        EXPECT_EQ(e.keyName, c.key) << c.name;
        EXPECT_EQ(e.shift, c.shift) << c.name;
        EXPECT_EQ(e.command, c.command) << c.name;
        EXPECT_EQ(e.phase, "down");
    }
}

}  // namespace
}  // namespace stallora::platform

namespace stallora::platform {
namespace {

TEST(RuntimeHelpers, DragMovesAFocusedObjectAndAdvanceUntilStopsWhenDone) {
    Runtime rt;
    auto piece = newRect(rt.stage(), 20, 20);
    piece->touchListener = [&](const TouchEvent& e) {
        // The focus keeps the piece in the drag wherever the pointer goes.
        if (e.phase == TouchPhase::Began) rt.input.setFocus(e.target);
        e.target->x = e.x;
        e.target->y = e.y;
        if (e.phase == TouchPhase::Ended)
            rt.tweens.to(e.target, {.time = 500, .easing = easing::outExpo, .x = 0.0, .y = 0.0});
        return true;
    };
    rt.drag(0, 0, 200, -100);
    // The tween begun at the end of the drag has not moved the piece yet.
    EXPECT_DOUBLE_EQ(piece->x, 200);
    EXPECT_DOUBLE_EQ(piece->y, -100);
    // The exact comparison with 0 holds only when the tween sets its end value, so this waits the
    // full 500 ms, and the 20 ms allowed below leave room for the frame in which it ends.
    EXPECT_TRUE(rt.advanceUntil([&] { return piece->x == 0; }, 2000));
    EXPECT_GE(rt.clock.now(), 500);
    EXPECT_LT(rt.clock.now(), 520);
    // A condition that never holds uses up its 100 ms and reports false, which brings the clock
    // from at least 500 to at least 600.
    EXPECT_FALSE(rt.advanceUntil([] { return false; }, 100));
    EXPECT_GE(rt.clock.now(), 600);
}

}  // namespace
}  // namespace stallora::platform
