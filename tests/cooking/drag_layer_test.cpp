// What is in the hand is drawn over the whole kitchen (wok food, bubbles, spatulas) and wins the
// touch there; once it lands or has glided home it is back at its own place in the tree.
#include <nlohmann/json.hpp>

#include "platform/display/dump.h"
#include "play_level_fixture.h"

namespace stallora::cooking::testing {
namespace {

constexpr platform::Point kRawClam{117, 78};
constexpr platform::Point kOpener{-189, 50};
constexpr platform::Point kWok0{4, 82};
constexpr platform::Point kBoard{26, 26};
constexpr platform::Point kBubble0{-196, -111};

// Names of the labelled objects in the order they are drawn, back to front.
void drawOrder(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.contains("name")) out.push_back(node["name"]);
    if (node.contains("children"))
        for (const auto& child : node["children"]) drawOrder(child, out);
}

class DragLayerTest : public PlayLevelTest {
protected:
    std::vector<std::string> drawn() const {
        std::vector<std::string> names;
        drawOrder(platform::dumpStage("playlevel", rt->clock.now(), rt->stage())["root"], names);
        return names;
    }
    // Whether `front` is drawn after (over) `back`.
    bool drawnOver(const std::string& front, const std::string& back) const {
        auto names = drawn();
        auto f = std::find(names.begin(), names.end(), front);
        auto b = std::find(names.begin(), names.end(), back);
        return f != names.end() && b != names.end() && f > b;
    }
    std::vector<platform::Node*> kitchenOrder() const {
        std::vector<platform::Node*> order;
        auto* kitchen = dynamic_cast<platform::Group*>(find("kitchen"));
        for (const auto& c : kitchen->children()) order.push_back(c.get());
        return order;
    }
};

struct OverCase {
    const char* dragged;
    platform::Point from;
    platform::Point over;
    const char* beneath;
};
void PrintTo(const OverCase& c, std::ostream* os) { *os << c.dragged << " over " << c.beneath; }

class InTheHandTest : public DragLayerTest, public ::testing::WithParamInterface<OverCase> {};

TEST_P(InTheHandTest, IsDrawnOverTheFoodObjectsAndTakesTheTouchThere) {
    const OverCase& c = GetParam();
    enter();
    drag(kRawClam, kWok0);  // "food1" fries in wok 0
    advance(1000);          // the first tick: table 0's bubble
    ASSERT_NE(find(c.beneath), nullptr);
    platform::Node* dragged = find(c.dragged);

    rt->touchBegin(c.from.x, c.from.y);
    rt->touchMove(c.over.x, c.over.y);
    EXPECT_TRUE(drawnOver(c.dragged, c.beneath));
    EXPECT_EQ(rt->input.hitTest(c.over.x, c.over.y), dragged);
    // Below the score line still.
    EXPECT_TRUE(drawnOver("scoreValue", c.dragged));
    rt->touchEnd(c.over.x, c.over.y);
}

INSTANTIATE_TEST_SUITE_P(Objects, InTheHandTest,
                         ::testing::Values(OverCase{"raw_clam", kRawClam, kWok0, "food1"},
                                           OverCase{"raw_clam", kRawClam, {40, 50}, "spatula1"},
                                           OverCase{"opener", kOpener, kBubble0, "table0"}),
                         [](const auto& info) {
                             return std::string(info.param.dragged) + "Over" + info.param.beneath;
                         });

TEST_F(DragLayerTest, StaysOverABubbleThatAppearsWhileItIsHeld) {
    enter();
    rt->touchBegin(kRawClam.x, kRawClam.y);
    rt->touchMove(kBubble0.x, kBubble0.y);
    advance(1000);  // table 0 orders while the clam is in the hand
    ASSERT_NE(find("table0"), nullptr);
    EXPECT_TRUE(drawnOver("raw_clam", "table0"));
    EXPECT_EQ(rt->input.hitTest(kBubble0.x, kBubble0.y), find("raw_clam"));
    rt->touchEnd(kBubble0.x, kBubble0.y);
}

TEST_F(DragLayerTest, AUsedCounterFoodIsBackInItsPlaceAtOnce) {
    enter();
    auto before = kitchenOrder();
    drag(kRawClam, kWok0);
    EXPECT_EQ(kitchenOrder(), before);
    EXPECT_EQ(dynamic_cast<platform::Group*>(find("dragging"))->numChildren(), 0u);
}

TEST_F(DragLayerTest, ARefusedDropGlidesHomeOverTheFoodAndThenTakesItsPlaceAgain) {
    enter();
    drag(kRawClam, kWok0);
    auto before = kitchenOrder();
    platform::Node* clam = find("raw_clam");

    drag(kRawClam, kBoard);  // a raw clam is not cut: refused
    advance(100);
    EXPECT_TRUE(drawnOver("raw_clam", "food1"));  // on its way home
    // Caught again on the way, dropped on the board: refused again.
    drag({clam->x, clam->y}, kBoard);
    // Meanwhile the opener is dragged and glides home too.
    drag(kOpener, {0, 0});
    advance(520);
    EXPECT_DOUBLE_EQ(clam->x, kRawClam.x);
    EXPECT_DOUBLE_EQ(clam->y, kRawClam.y);
    EXPECT_DOUBLE_EQ(find("opener")->x, kOpener.x);
    EXPECT_EQ(kitchenOrder(), before);
    EXPECT_EQ(rt->input.hitTest(kWok0.x, kWok0.y), find("food1"));
}

TEST_F(DragLayerTest, TheEndOfTheLevelSendsWhatIsInTheHandHome) {
    enter();
    auto before = kitchenOrder();
    rt->touchBegin(kRawClam.x, kRawClam.y);
    rt->touchMove(0, 0);
    advance(100 * 1000);  // the level ends with the clam in the hand
    ASSERT_TRUE(kitchen().ended());
    platform::Node* clam = find("raw_clam");
    EXPECT_DOUBLE_EQ(clam->x, kRawClam.x);
    EXPECT_DOUBLE_EQ(clam->y, kRawClam.y);
    EXPECT_EQ(kitchenOrder(), before);
    rt->touchEnd(0, 0);
    EXPECT_DOUBLE_EQ(clam->x, kRawClam.x);
}

TEST_F(DragLayerTest, WokFoodLandsBackUnderItsBurntMark) {
    enter();
    drag(kRawClam, kWok0);
    advance(5000);  // burnt
    tap({6, 145});  // fire off: draggable
    ASSERT_TRUE(drawnOver("burnt1", "food1"));
    rt->touchBegin(kWok0.x, kWok0.y);
    rt->touchMove(-60, 60);
    EXPECT_TRUE(drawnOver("food1", "burnt1"));  // in the hand, over every mark
    rt->touchMove(-132, 37);
    rt->touchEnd(-132, 37);  // burnt food is not plated: home again
    advance(520);
    EXPECT_DOUBLE_EQ(find("food1")->x, kWok0.x);
    EXPECT_TRUE(drawnOver("burnt1", "food1"));
    EXPECT_EQ(find("food1")->parent(), find("food"));
}

}  // namespace
}  // namespace stallora::cooking::testing
