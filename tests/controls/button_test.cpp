// Buttons: what a press does with the finger in, out and back, and when disabled.
#include "controls_fixture.h"
#include "platform/controls/button.h"

namespace stallora::platform::controls {
namespace {

// Puts a button on the stage, feeds raw touches or whole taps into the runtime, and compares the
// count of onRelease calls with what the button itself reports. The shared make() wires that
// handler to the fixture's counter, which a test resets if it makes several buttons. Taps meant
// for something below are caught by a plain rectangle placed under the button.
class ButtonTest : public ControlsTest {
protected:
    // The button is centred on (100, 50), so its 80 by 30 box spans x 60 to 140 and y 35 to 65;
    // the touch points in the tests are chosen against those edges.
    Handle<Button> make() {
        ButtonOptions o{.id = "restart", .defaultFile = "images/button.png", .overFile = "images/button-over.png",
                        .width = 80, .height = 30, .label = "Restart"};
        o.onRelease = [this](Button&) { ++releases; };
        auto b = newButton(stage(), o);
        b->x = 100;
        b->y = 50;
        return b;
    }
    int releases = 0;
};

TEST_F(ButtonTest, ReleaseFiresOnlyWhereThePressEnds) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> moves;  // after a press at the centre
        std::pair<double, double> end;
        int releases;
    };
    const Case cases[] = {
        {"tap in place", {}, {100, 50}, 1},
        {"slide within the button", {{120, 55}}, {130, 60}, 1},
        {"slide off and lift outside", {{200, 50}}, {200, 50}, 0},
        {"slide off and back", {{200, 50}, {105, 50}}, {105, 50}, 1},
    };
    // Each case starts from a zero count and a new button, and removes it at the end so that the
    // next one doesn't lie over an old button at the same place.
    for (const Case& c : cases) {
        releases = 0;
        auto b = make();
        rt.touchBegin(100, 50);
        EXPECT_TRUE(b->pressed()) << c.what;
        for (auto [x, y] : c.moves) rt.touchMove(x, y);
        rt.touchEnd(c.end.first, c.end.second);
        EXPECT_EQ(releases, c.releases) << c.what;
        EXPECT_FALSE(b->pressed()) << c.what;
        remove(Handle<Node>(b));
    }
}

TEST_F(ButtonTest, PressedPictureFollowsTheFinger) {
    auto b = make();
    rt.touchBegin(100, 50);
    rt.touchMove(300, 50);
    EXPECT_FALSE(b->pressed());
    rt.touchMove(100, 50);
    EXPECT_TRUE(b->pressed());
    // The finger is back inside here, so lifting it would count as a release; cancelling ends the
    // press without one.
    rt.input.cancelTouch();
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(releases, 0);
}

TEST_F(ButtonTest, DisabledIgnoresPressesAndKeepsThemFromBelow) {
    int below = 0;
    auto under = newRect(stage(), 200, 200);
    under->x = 100;
    under->y = 50;
    under->touchListener = [&](const TouchEvent&) {
        ++below;
        return true;
    };
    // Made after the rectangle, so that it lies on top of it at the same centre.
    auto b = make();
    b->setEnabled(false);
    rt.tap(100, 50);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(below, 0) << "a disabled button lets no touch through";
    b->setEnabled(true);
    rt.tap(100, 50);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(below, 0);
    rt.tap(180, 50);  // beside the button
    // One tap gives the listener two touch events, the finger going down and coming up.
    EXPECT_EQ(below, 2);
}

TEST_F(ButtonTest, DumpShowsKindIdLabelAndState) {
    auto b = make();
    b->setLabel("Retry");
    b->setEnabled(false);
    nlohmann::json d = dump(*b);
    EXPECT_EQ(d["kind"], "button");
    EXPECT_EQ(d["id"], "restart");
    EXPECT_EQ(d["text"], "Retry");
    EXPECT_EQ(d["enabled"], false);
    EXPECT_EQ(d["width"], 80);
    EXPECT_EQ(d["height"], 30);
    EXPECT_EQ(d["x"], 100);
}

TEST_F(ButtonTest, HandlerMayRemoveItsButton) {
    ButtonOptions o{.id = "exit", .defaultFile = "images/button.png", .width = 80, .height = 30, .label = "Exit"};
    o.onRelease = [this](Button& b) {
        ++releases;
        b.removeSelf();
    };
    auto b = newButton(stage(), o);
    rt.tap(0, 0);
    // The handler removes the button while its own release is being delivered; the step lets the
    // removal finish before the handle is checked.
    rt.step(0);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(b.valid());
    rt.tap(0, 0);
    EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace stallora::platform::controls
