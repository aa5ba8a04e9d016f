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
    constexpr platform::Point kRawCrab{194, 77};
    constexpr platform::Point kPlate{-132, 37};
    struct Case {
        const char* what;
        std::function<void()> before;  // puts the object where it can be picked up
        platform::Point grab;
        const char* object;
        platform::Point home;
        const char* group;
    };
    auto fireOff = [this] { tap({6, 145}); };
    const Case cases[] = {
        {"a counter food", [] {}, kRawClam, "raw_clam", kRawClam, "kitchen"},
        {"the cut crab",
         [&] {
             drag(kRawCrab, kBoard);
             for (int chop = 0; chop < 3; ++chop) {
                 tap(kBoard);
                 advance(450);
             }
         },
         kBoard, "foodInBoard", kBoard, "food"},
        {"wok food with its fire out",
         [&] {
             drag(kRawClam, kWok0);
             advance(2000);
             fireOff();
         },
         kWok0, "food1", kWok0, "food"},
        {"burnt wok food",
         [&] {
             drag(kRawClam, kWok0);
             advance(5000);
             fireOff();
         },
         kWok0, "food1", kWok0, "food"},
        {"the plated dish",
         [&] {
             drag(kRawClam, kWok0);
             advance(3500);
             tap(kWok0);  // one stir keeps it from burning
             advance(4000);
             fireOff();
             drag(kWok0, kPlate);
         },
         {kPlate.x, kPlate.y - 2}, "done", {-132, 35}, "food"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter();
        c.before();
        platform::Node* object = find(c.object);
        ASSERT_NE(object, nullptr);
        auto before = kitchenOrder();
        rt->touchBegin(c.grab.x, c.grab.y);
        rt->touchMove(60, -40);
        rt->touchMove(0, 0);
        ASSERT_EQ(object->parent(), find("dragging"));
        advance(100 * 1000);  // the level ends with it in the hand
        ASSERT_TRUE(kitchen().ended());
        EXPECT_DOUBLE_EQ(object->x, c.home.x);
        EXPECT_DOUBLE_EQ(object->y, c.home.y);
        EXPECT_EQ(object->parent(), find(c.group));
        EXPECT_EQ(kitchenOrder(), before);
        if (platform::Node* mark = find("burnt1")) {
            EXPECT_DOUBLE_EQ(mark->x, c.home.x) << "the burnt mark comes home with its food";
            EXPECT_TRUE(drawnOver("burnt1", "food1"));
        }
        rt->touchEnd(0, 0);
        EXPECT_DOUBLE_EQ(object->x, c.home.x) << "letting go later moves nothing";
        if (std::string(c.object) == "foodInBoard") {
            EXPECT_EQ(kitchen().board(), BoardState::Cut) << "the board holds the cut food again";
            EXPECT_TRUE(find("knife")->isVisible);
        }
    }
}

// A second finger while one drags (a phone's second finger on the counter) neither picks up
// anything nor strands what is in the hand: the first drop is judged as usual, wherever the
// second touch began and whether it lifted before or after the first, and the drag layer ends
// empty.
TEST_F(DragLayerTest, ASecondFingerNeitherDragsNorStrandsWhatIsInTheHand) {
    constexpr platform::Point kRawCrab{194, 77};
    constexpr platform::Point kEmpty{-60, 110};
    struct Second {
        const char* where;
        platform::Point at;
    };
    const Second seconds[] = {{"on a food", kRawCrab}, {"on a station", kBoard}, {"on empty stage", kEmpty}};
    for (const Second& second : seconds)
        for (bool liftsFirst : {true, false})
            for (bool intoTheWok : {true, false}) {
                SCOPED_TRACE(std::string(second.where) + (liftsFirst ? ", lifts first" : ", lifts last") +
                             (intoTheWok ? ", the clam into the wok" : ", the clam refused"));
                enter();
                platform::Point drop = intoTheWok ? kWok0 : kEmpty;
                auto finger = [this](platform::TouchPhase phase, platform::Point at, int id) {
                    rt->input.touch(phase, at.x, at.y, id);
                };
                using platform::TouchPhase;
                finger(TouchPhase::Began, kRawClam, 0);
                finger(TouchPhase::Moved, {60, -40}, 0);
                finger(TouchPhase::Began, second.at, 1);
                finger(TouchPhase::Moved, {second.at.x + 30, second.at.y - 30}, 1);
                if (liftsFirst) finger(TouchPhase::Ended, {second.at.x + 30, second.at.y - 30}, 1);
                finger(TouchPhase::Moved, drop, 0);
                finger(TouchPhase::Ended, drop, 0);
                if (!liftsFirst) finger(TouchPhase::Ended, {second.at.x + 30, second.at.y - 30}, 1);
                advance(600);
                EXPECT_EQ(dynamic_cast<platform::Group*>(find("dragging"))->numChildren(), 0u);
                EXPECT_EQ(find("food1") != nullptr, intoTheWok) << "the clam fries only when dropped there";
                EXPECT_DOUBLE_EQ(find("raw_clam")->x, kRawClam.x);
                EXPECT_DOUBLE_EQ(find("raw_clam")->y, kRawClam.y);
                EXPECT_DOUBLE_EQ(find("raw_crab")->x, kRawCrab.x);
                EXPECT_DOUBLE_EQ(find("raw_crab")->y, kRawCrab.y);
                EXPECT_EQ(kitchen().board(), BoardState::Free);
                // The next touch drags again.
                drag(kRawCrab, kBoard);
                EXPECT_EQ(kitchen().board(), BoardState::Raw);
            }
}

TEST_F(DragLayerTest, ABurntMarkStaysOnItsFoodInTheHandGlidingAndHome) {
    enter();
    drag(kRawClam, kWok0);
    advance(5000);  // burnt
    tap({6, 145});  // fire off: draggable
    ASSERT_TRUE(drawnOver("burnt1", "food1"));
    auto markOnFood = [&] {
        EXPECT_TRUE(drawnOver("burnt1", "food1"));
        EXPECT_EQ(find("burnt1")->parent(), find("food1")->parent());
        EXPECT_NEAR(find("burnt1")->x, find("food1")->x, 1e-9);
        EXPECT_NEAR(find("burnt1")->y, find("food1")->y, 1e-9);
    };
    rt->touchBegin(kWok0.x, kWok0.y);
    rt->touchMove(-60, 60);
    {
        SCOPED_TRACE("in the hand");
        markOnFood();
        EXPECT_EQ(find("food1")->parent(), find("dragging"));
    }
    rt->touchMove(-132, 37);
    rt->touchEnd(-132, 37);  // burnt food is not plated: home again
    advance(250);
    {
        SCOPED_TRACE("gliding home");
        markOnFood();
        EXPECT_NE(find("food1")->x, kWok0.x);
    }
    advance(270);
    {
        SCOPED_TRACE("home");
        markOnFood();
        EXPECT_DOUBLE_EQ(find("food1")->x, kWok0.x);
        EXPECT_EQ(find("food1")->parent(), find("food"));
    }
    // Caught again on its way home, it is still carried with its mark.
    rt->touchBegin(kWok0.x, kWok0.y);
    rt->touchMove(-60, 60);
    rt->touchEnd(-60, 60);
    advance(100);
    rt->touchBegin(find("food1")->contentBounds().centre().x, find("food1")->contentBounds().centre().y);
    rt->touchMove(-100, 100);
    {
        SCOPED_TRACE("caught again");
        markOnFood();
    }
    rt->touchEnd(-100, 100);
    advance(520);
    markOnFood();
    // The bin takes both.
    drag(kWok0, {-218, 130});
    EXPECT_EQ(find("food1"), nullptr);
    EXPECT_EQ(find("burnt1"), nullptr);
}

}  // namespace
}  // namespace stallora::cooking::testing
