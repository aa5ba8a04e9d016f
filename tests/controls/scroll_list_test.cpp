// Scrolling lists: rows drawn on demand, dragging, momentum, taps on rows.
#include "controls_fixture.h"
#include "platform/controls/scroll_list.h"

namespace stallora::platform::controls {
namespace {

// Builds a list with a 200 by 100 view, moves it by touches and the clock or by scrollTo, and
// reads back its offset and its rendered rows. The list's two callbacks append row indices to the
// fixture's vectors, so a test can tell what was drawn and what was tapped. Dragging leaves the
// finger down: the test lifts it itself, at once for a throw or after a rest for none.
class ScrollListTest : public ControlsTest {
protected:
    Handle<ScrollList> make(std::size_t rows, double rowHeight = 20) {
        auto list = newScrollList(stage(), {.id = "scores",
                                            .width = 200,
                                            .height = 100,
                                            .onRowRender = [this](const RowView& r) { rendered.push_back(r.index); },
                                            .onRowTap = [this](std::size_t i) { tapped.push_back(i); }});
        list->x = -100;  // top-left corner at (-100, -50): the view spans y -50 to 50
        list->y = -50;
        for (std::size_t i = 0; i < rows; ++i) list->insertRow({.height = rowHeight});
        return list;
    }
    // A drag from (0, fromY) to (0, toY) in `steps` moves of one frame each.
    void drag(double fromY, double toY, int steps) {
        // The clock moves before each touch, so the list sees a speed as well as a distance: 60
        // over three steps is 20 per 16 ms frame.
        rt.touchBegin(0, fromY);
        for (int i = 1; i <= steps; ++i) {
            rt.advance(16);
            rt.touchMove(0, fromY + (toY - fromY) * i / steps);
        }
    }
    std::vector<std::size_t> rendered;
    std::vector<std::size_t> tapped;
};

TEST_F(ScrollListTest, OnlyRowsNearTheViewExist) {
    auto list = make(100);
    EXPECT_EQ(list->numRows(), 100u);
    EXPECT_LE(list->renderedRows(), 8u);  // 100 high view, 20 high rows, a margin of two each side
    EXPECT_EQ(rendered.front(), 0u);
    list->scrollTo(1000);
    // Away from the ends the margin counts on both sides: five rows in view, two above and two
    // below make nine, with one to spare.
    EXPECT_LE(list->renderedRows(), 10u);
    // Offset 1000 over rows of 20 puts row 50 at the top, so row 52 is in mid view and row 0 is
    // far outside the margin.
    EXPECT_TRUE(list->rowGroup(52) != nullptr);
    EXPECT_TRUE(list->rowGroup(0) == nullptr);
    list->scrollTo(1e9);
    // An offset past the end is clamped: 100 rows of 20 are 2000 high, less the 100 in view gives
    // 1900.
    EXPECT_EQ(list->scrollOffset(), list->maxOffset());
    EXPECT_EQ(list->maxOffset(), 100 * 20 - 100);
}

TEST_F(ScrollListTest, DragFollowsTheFingerWithinTheEnds) {
    struct Case {
        const char* what;
        double from, to;
        double offset;
    };
    const Case cases[] = {
        {"up by 40", 40, 0, 40},
        {"down at the top stays at 0", 0, 40, 0},
        {"far up stops at the end", 45, -45, 90},  // 10 rows of 20 in a 100 view: 100 at most
    };
    for (const Case& c : cases) {
        auto list = make(10);
        drag(c.from, c.to, 4);
        EXPECT_DOUBLE_EQ(list->scrollOffset(), c.offset) << c.what;
        rt.advance(200);  // the finger rests, then lifts: nothing is thrown
        rt.touchEnd(0, c.to);
        rt.advance(500);
        EXPECT_DOUBLE_EQ(list->scrollOffset(), c.offset) << c.what;
        remove(Handle<Node>(list));
        rt.step(0);
    }
}

TEST_F(ScrollListTest, FlingKeepsMovingThenStops) {
    auto list = make(100);
    drag(40, -20, 3);
    double atRelease = list->scrollOffset();
    rt.touchEnd(0, -20);
    EXPECT_TRUE(list->moving());
    rt.advance(100);
    EXPECT_GT(list->scrollOffset(), atRelease);
    // Long enough for the momentum to die out; the further second then shows that the offset
    // really rests.
    rt.advance(5000);
    EXPECT_FALSE(list->moving());
    double settled = list->scrollOffset();
    rt.advance(1000);
    EXPECT_EQ(list->scrollOffset(), settled);
}

TEST_F(ScrollListTest, TapOnARowNamesIt) {
    auto list = make(20);
    rt.tap(0, -50 + 3 * 20 + 5);  // inside the fourth row
    ASSERT_EQ(tapped.size(), 1u);
    // Rows are numbered from 0: the tap is 65 below the top, and 65 / 20 gives 3.
    EXPECT_EQ(tapped[0], 3u);
    list->scrollTo(100);
    // The same sum with the scroll added: 100 + 5 = 105, which falls in row 5.
    rt.tap(0, -50 + 5);
    EXPECT_EQ(tapped.back(), 5u);
    drag(20, -20, 2);
    rt.touchEnd(0, -20);
    EXPECT_EQ(tapped.size(), 2u) << "a drag is not a tap";
}

TEST_F(ScrollListTest, DumpShowsTheListBox) {
    auto list = make(3);
    nlohmann::json d = dump(*list);
    EXPECT_EQ(d["kind"], "list");
    EXPECT_EQ(d["id"], "scores");
    // The dump gives the centre of the box, not the corner the list is placed by: -100 + 200 / 2 =
    // 0, and -50 + 100 / 2 = 0.
    EXPECT_EQ(d["x"], 0);
    EXPECT_EQ(d["y"], 0);
    EXPECT_EQ(d["width"], 200);
    EXPECT_EQ(d["height"], 100);
    list->deleteAllRows();
    EXPECT_EQ(list->renderedRows(), 0u);
}

}  // namespace
}  // namespace stallora::platform::controls
