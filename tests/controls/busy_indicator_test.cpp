// The busy indicator: modal while shown, one at a time, turning with the clock, gone when hidden.
#include "controls_fixture.h"
#include "platform/controls/busy_indicator.h"

namespace stallora::platform::controls {
namespace {

// The indicator is driven through its free functions and judged from the stage: by counting
// children of kind "busy", by reading the rotation of the part named "ring", and by whether taps
// reach a rectangle beneath it. The tests move the clock themselves with rt.advance.
class BusyIndicatorTest : public ControlsTest {
protected:
    // Hiding comes first, while rt still lives: the runtime is a member and is destroyed after
    // TearDown.
    void TearDown() override {
        hideBusyIndicator();
        ControlsTest::TearDown();
    }
    int countBusy() {
        int n = 0;
        for (const auto& child : rt.stage().children()) n += std::string(child->kind()) == "busy";
        return n;
    }
    // Looks two levels down and gives null when no indicator is up, so a caller asserts on it
    // before reading its rotation.
    const Node* ring() {
        for (const auto& child : rt.stage().children())
            if (std::string(child->kind()) == "busy")
                for (const auto& part : static_cast<const Group&>(*child).children())
                    if (part->name == "ring") return part.get();
        return nullptr;
    }
};

TEST_F(BusyIndicatorTest, TakesEveryTouchWhileShownAndNoneOnceHidden) {
    int below = 0;
    auto under = newRect(stage(), 480, 320);
    under->tapListener = [&](const TapEvent&) {
        ++below;
        return true;
    };
    showBusyIndicator();
    showBusyIndicator();
    EXPECT_EQ(countBusy(), 1) << "showing twice keeps one indicator";
    EXPECT_TRUE(busyIndicatorShown());
    rt.tap(0, 0);
    rt.tap(200, 140);
    EXPECT_EQ(below, 0);
    hideBusyIndicator();
    // A frame passes before the stage is counted, leaving room for a removal put off until the
    // next step.
    rt.advance(16);
    EXPECT_FALSE(busyIndicatorShown());
    EXPECT_EQ(countBusy(), 0);
    rt.tap(0, 0);
    EXPECT_EQ(below, 1);
    hideBusyIndicator();  // hiding again does nothing
}

TEST_F(BusyIndicatorTest, TurnsWithTheClockAndDumpsAsBusy) {
    showBusyIndicator();
    ASSERT_NE(ring(), nullptr);
    double before = ring()->rotation;
    rt.advance(250);
    EXPECT_NE(ring()->rotation, before);
    auto j = dumpNode(rt.stage());
    EXPECT_NE(j.dump().find("\"busy\""), std::string::npos);
}

}  // namespace
}  // namespace stallora::platform::controls
