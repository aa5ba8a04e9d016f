// The picker wheel: where it starts, drags that settle on a row, taps and keys that turn it, and
// what the dump shows.
#include "controls_fixture.h"
#include "platform/controls/picker_wheel.h"

namespace stallora::platform::controls {
namespace {

const std::vector<std::string> kRows = {"Later", "8000", "15000", "30000", "80000", "180000", "300000"};

class PickerWheelTest : public ControlsTest {
protected:
    // Rows 26 high, five in view: the band spans y -13 to 13 around the wheel's centre at (0, 0).
    Handle<PickerWheel> make(std::size_t startRow = 3) {
        return newPickerWheel(stage(), {.id = "packs", .rows = kRows, .startRow = startRow});
    }
    void settle() { rt.advance(500); }
};

TEST_F(PickerWheelTest, StartsOnItsRowClampedToTheRows) {
    struct Case {
        std::size_t start;
        std::size_t row;
    };
    for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{99, 7}}) {
        auto wheel = make(c.start);
        EXPECT_EQ(wheel->row(), c.row) << c.start;
        EXPECT_EQ(wheel->text(), kRows[c.row - 1]);
        remove(Handle<Node>(wheel));
    }
    auto empty = newPickerWheel(stage(), {.rows = {}});
    EXPECT_EQ(empty->row(), 0u);
    EXPECT_EQ(empty->text(), "");
}

TEST_F(PickerWheelTest, DragTurnsItAndItSettlesOnTheNearestRow) {
    struct Case {
        const char* what;
        double toY;
        std::size_t row;
    };
    const Case cases[] = {
        {"up by one row", -26, 4},
        {"up by a row and a third settles a row on", -35, 4},
        {"up by two thirds of a row settles a row on", -17, 4},
        {"down by a third stays", 9, 3},
        {"far down stops at the first row", 300, 1},
        {"far up stops at the last row", -300, 7},
    };
    for (const Case& c : cases) {
        auto wheel = make();
        rt.touchBegin(0, 0);
        rt.advance(16);
        rt.touchMove(0, c.toY / 2);
        rt.advance(16);
        rt.touchMove(0, c.toY);
        rt.touchEnd(0, c.toY);
        EXPECT_EQ(wheel->row(), c.row) << c.what;
        settle();
        EXPECT_FALSE(wheel->turning()) << c.what;
        EXPECT_EQ(wheel->row(), c.row) << c.what;
        // Settled, the chosen row sits in the band.
        Text* chosen = dynamic_cast<Text*>(&static_cast<Group&>(wheel->child(2)).child(c.row - 1));
        ASSERT_NE(chosen, nullptr);
        EXPECT_NEAR(chosen->contentBounds().centre().y, 0, 0.5) << c.what;
        remove(Handle<Node>(wheel));
    }
}

TEST_F(PickerWheelTest, ATapTurnsTheTappedRowIntoTheBand) {
    auto wheel = make();
    rt.tap(0, 26 * 2);  // two rows below the band
    settle();
    EXPECT_EQ(wheel->text(), "80000");
    rt.tap(0, -26);
    settle();
    EXPECT_EQ(wheel->text(), "30000");
    rt.tap(0, 0);  // the band itself: no change
    settle();
    EXPECT_EQ(wheel->text(), "30000");
}

TEST_F(PickerWheelTest, UpAndDownKeysTurnItOneRow) {
    auto wheel = make(2);
    rt.input.key("down", "down");
    rt.input.key("down", "repeat");
    rt.input.key("down", "up");  // a key let go turns nothing
    EXPECT_EQ(wheel->row(), 4u);
    rt.input.key("up", "down");
    settle();
    EXPECT_EQ(wheel->text(), "15000");
    for (int i = 0; i < 5; ++i) rt.input.key("up", "down");
    EXPECT_EQ(wheel->row(), 1u);
    EXPECT_FALSE(rt.input.key("left", "down"));  // other keys pass by
}

TEST_F(PickerWheelTest, OnlyRowsInViewShow) {
    auto wheel = make(1);
    auto& column = static_cast<Group&>(wheel->child(2));
    for (std::size_t i = 0; i < kRows.size(); ++i)
        EXPECT_EQ(column.child(i).isVisible, i < 3) << i;  // the band and the two rows below it
}

TEST_F(PickerWheelTest, DumpsAsAPickerWithItsRowsAndChosenText) {
    auto wheel = make();
    nlohmann::json d = dump(*wheel);
    EXPECT_EQ(d["kind"], "picker");
    EXPECT_EQ(d["id"], "packs");
    EXPECT_EQ(d["rows"], nlohmann::json(kRows));
    EXPECT_EQ(d["text"], "15000");
    wheel->turnTo(6);
    EXPECT_EQ(dump(*wheel)["text"], "180000");
}

TEST_F(PickerWheelTest, RemovedWheelHearsNoKeys) {
    auto wheel = make();
    remove(Handle<Node>(wheel));
    rt.advance(16);
    EXPECT_FALSE(rt.input.key("down", "down"));
}

}  // namespace
}  // namespace stallora::platform::controls
