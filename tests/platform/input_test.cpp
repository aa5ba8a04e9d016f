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

// A finger's touch area (36 units here) for objects drawn smaller: a touch beside one is its
// touch, all the way to its end; the nearer of two overlapping areas wins; what the finger is on
// as drawn keeps it, unless that is a backdrop; nothing reaches under what lies in front.
TEST_F(InputTest, SmallTargetsTakeATouchBesideThemUpToAFingersSize) {
    struct Case {
        const char* what;
        double x, y;
        std::string heard;  // who hears the touch
    };
    const Case cases[] = {
        {"on the small button as drawn", 100, 0, "next"},
        {"beside it, inside a finger's size", 100, -15, "next"},
        {"beyond a finger's size", 100, -20, "background"},
        {"between two close buttons, nearer the upper", 100, 14, "next"},
        {"between two close buttons, nearer the lower", 100, 17, "ok"},
        {"on a bigger object as drawn, though beside a small one", 117, 0, "big"},
    };
    auto layOut = [&](double size) {
        view.removeChildren();
        rt.step(0);
        box("background", 0, 0, 480);  // a backdrop: it hears only what no target near takes
        box("next", 100, 0, 20);       // a finger's area reaches 18 from its centre
        box("ok", 100, 30, 20);        // 10 below next as drawn: their widened areas overlap
        box("big", 135, 0, 40);
        rt.input.setMinimumTouchSize(size);
    };
    auto touch = [&](double x, double y) {
        log.clear();
        rt.touchBegin(x, y);
        rt.touchEnd(x, y);
        return log;
    };
    for (const Case& c : cases) {
        layOut(36);
        EXPECT_EQ(touch(c.x, c.y), (std::vector<std::string>{c.heard + ":began", c.heard + ":ended"})) << c.what;
        // As drawn, without a finger's size: what lies under the finger.
        layOut(0);
        std::string drawn = rt.input.hitTest(c.x, c.y)->name;
        EXPECT_EQ(touch(c.x, c.y), (std::vector<std::string>{drawn + ":began", drawn + ":ended"})) << c.what;
    }
    // An alert's shade in front of everything: nothing beside a button below reaches it.
    layOut(36);
    box("shade", 0, 0, 480);
    EXPECT_EQ(touch(100, -15), (std::vector<std::string>{"shade:began", "shade:ended"}));
    rt.input.setMinimumTouchSize(0);
}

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

// What comes under the finger while it is down (an alert the touch's own end opens, a dialog
// shown or moved there meanwhile) hears nothing of that touch, not even its tap; what was under
// it at the begin hears the whole touch. The next touch is the new object's.
TEST_F(InputTest, WhatComesUnderTheFingerDuringATouchGetsNoneOfItNorItsTap) {
    struct Case {
        const char* how;
        std::function<void(Handle<Rect>&)> before;  // at the touch's begin, or nothing yet
        std::function<void(Handle<Rect>&)> during;  // between the begin and the end
        bool byTheEnd;                               // made by the row's own end instead
    };
    auto make = [this](Handle<Rect>& popup, double x, bool visible) {
        popup = box("popup", x, 0, 40);
        popup->isVisible = visible;
        popup->tapListener = [this](const TapEvent&) {
            log.push_back("popup:tap");
            return true;
        };
    };
    const Case cases[] = {
        {"opened by the touch's end", {}, {}, true},
        {"shown", [&](Handle<Rect>& p) { make(p, 0, false); }, [](Handle<Rect>& p) { p->isVisible = true; }, false},
        {"moved there", [&](Handle<Rect>& p) { make(p, 300, true); }, [](Handle<Rect>& p) { p->x = 0; }, false},
        {"added", {}, [&](Handle<Rect>& p) { make(p, 0, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        view.removeChildren();
        log.clear();
        Handle<Rect> popup;
        auto row = box("row", 0, 0, 100, /*takes=*/false);
        row->touchListener = [&, byTheEnd = c.byTheEnd](const TouchEvent& e) {
            log.push_back(std::string("row:") + touchPhaseName(e.phase));
            if (byTheEnd && e.phase == TouchPhase::Ended) make(popup, 0, true);
            return true;
        };
        row->tapListener = [this](const TapEvent&) {
            log.push_back("row:tap");
            return true;
        };
        if (c.before) c.before(popup);
        rt.touchBegin(2, 2);
        if (c.during) c.during(popup);
        rt.touchMove(3, 3);
        rt.touchEnd(3, 3);
        EXPECT_EQ(log, (std::vector<std::string>{"row:began", "row:moved", "row:ended", "row:tap"}));
        log.clear();
        rt.tap(3, 3);
        EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "popup:ended", "popup:tap"}));
    }
}

// Only objects that were under the finger at the begin hear the touch, and only while it is
// over them: sliding onto another object brings it no end and no tap.
TEST_F(InputTest, ATouchThatSlidesOntoAnotherObjectStaysWithWhereItBegan) {
    box("left", -50, 0, 40);
    auto right = box("right", 50, 0, 40);
    right->tapListener = [this](const TapEvent&) {
        log.push_back("right:tap");
        return true;
    };
    rt.touchBegin(-45, 0);
    rt.touchMove(45, 0);
    rt.touchEnd(45, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"left:began"}));
}

// One finger touches at a time: while a touch is held, another finger's touches, wherever they
// begin and whenever they end, go nowhere and are not heard, and the held touch goes on and ends
// as its own finger says.
TEST_F(InputTest, AnotherFingerNeitherTakesNorEndsTheHeldTouch) {
    struct Heard : InputObserver {
        std::vector<std::string> lines;
        void touched(TouchPhase phase, double x, double) override {
            lines.push_back(std::string(touchPhaseName(phase)) + " " + std::to_string(int(x)));
        }
        void tapped(double x, double) override { lines.push_back("tap " + std::to_string(int(x))); }
        void keyed(const KeyEvent&) override {}
        void typed(const std::string&) override {}
        void composed(const std::string&, int) override {}
        void focusChanged(bool) override {}
    };
    struct Case {
        const char* where;
        double x;  // where the second finger begins
        bool endsFirst;
    };
    const Case cases[] = {
        {"on another object, ends first", 100, true}, {"on another object, ends last", 100, false},
        {"on the held object, ends first", 0, true},  {"on the held object, ends last", 0, false},
        {"on nothing, ends first", -200, true},        {"on nothing, ends last", -200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        view.removeChildren();
        log.clear();
        Heard heard;
        rt.input.setObserver(&heard);
        int stageTouches = 0;
        auto stageListener = rt.input.stageTouchListeners.add([&](const TouchEvent&) { return ++stageTouches, true; });
        box("other", 100, 0, 40);
        auto held = newRect(view, 40, 40);
        held->touchListener = [&](const TouchEvent& e) {
            if (e.phase == TouchPhase::Began) rt.input.setFocus(e.target);
            e.target->x = e.x;
            log.push_back(std::string("held:") + touchPhaseName(e.phase) + " " + std::to_string(int(e.x)));
            return true;
        };
        rt.input.touch(TouchPhase::Began, 0, 0, 0);
        rt.input.touch(TouchPhase::Began, c.x, 0, 1);
        rt.input.touch(TouchPhase::Moved, c.x + 5, 0, 1);
        rt.tap(c.x, 0);  // a tap of a third finger
        if (c.endsFirst) rt.input.touch(TouchPhase::Ended, c.x + 5, 0, 1);
        rt.input.touch(TouchPhase::Moved, 20, 0, 0);
        EXPECT_TRUE(rt.input.touching());
        EXPECT_EQ(rt.input.focus().get(), held.get());
        rt.input.touch(TouchPhase::Ended, 30, 0, 0);
        if (!c.endsFirst) rt.input.touch(TouchPhase::Ended, c.x + 5, 0, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"held:began 0", "held:moved 20", "held:ended 30"}));
        EXPECT_EQ(heard.lines, (std::vector<std::string>{"began 0", "moved 20", "ended 30"}));
        EXPECT_EQ(stageTouches, 0);
        EXPECT_FALSE(rt.input.touching());
        // Once the first has lifted, any finger touches again.
        rt.input.touch(TouchPhase::Began, 100, 0, 1);
        rt.input.touch(TouchPhase::Ended, 100, 0, 1);
        EXPECT_EQ(log.back(), "other:ended");
        rt.input.setObserver(nullptr);
        rt.input.stageTouchListeners.remove(stageListener);
    }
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
