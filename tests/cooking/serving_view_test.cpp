// Serving on screen: the dish shown on the table (but not the noodle dishes at the middle and
// right tables), and the beer opened, served and back closed at its place.
#include "play_level_fixture.h"

namespace stallora::cooking::testing {
namespace {

constexpr platform::Point kWok0{4, 82};

struct ServedCase {
    int table;
    platform::Point zone;
    bool dishShown;
};

class ServedDishTest : public PlayLevelTest, public ::testing::WithParamInterface<ServedCase> {};

TEST_P(ServedDishTest, NoodleShrimpIsEatenAndShownOnlyAtTheLeftTable) {
    const ServedCase& c = GetParam();
    enter({"noodle", "noodle_shrimp"}, 1, {20, c.table, kNoodleShrimp});
    drag({-32, 45}, kWok0);    // noodles
    drag({200, 136}, kWok0);   // a shrimp onto them
    ASSERT_EQ(kitchen().wokKind(0), kNoodleShrimp);
    EXPECT_EQ(text("scoreValue"), "-80");
    advance(3500);
    tap(kWok0);
    advance(3600);
    tap({6, 145});
    drag(kWok0, {-132, 37});
    ASSERT_EQ(kitchen().tableOrder(c.table), kNoodleShrimp);
    drag({-132, 35}, c.zone);
    EXPECT_EQ(text("scoreValue"), "170");
    EXPECT_EQ(find("served" + std::to_string(c.table)) != nullptr, c.dishShown);
    for (const Customer& guest : kCustomers) {
        if (guest.table != c.table) continue;
        auto* s = dynamic_cast<platform::Sprite*>(find(std::string(guest.id)));
        EXPECT_EQ(s->sequence(), "noodle") << guest.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ServedDishTest,
                         ::testing::Values(ServedCase{0, {-135, -51}, true}, ServedCase{1, {10, -2}, false},
                                           ServedCase{2, {162, -53}, false}),
                         [](const auto& info) { return "Table" + std::to_string(info.param.table); });

TEST_F(PlayLevelTest, TheBeerOpensWithTheOpenerIsServedAndComesBackClosed) {
    enter({}, 1, {20, 1, kBeer});
    advance(1000);
    ASSERT_EQ(kitchen().tableOrder(1), kBeer);
    auto* beer = dynamic_cast<platform::Sprite*>(find("beer"));

    // Closed, the bottle does not move.
    drag({-216, 23}, {10, -2});
    EXPECT_DOUBLE_EQ(beer->x, -216);

    drag({-189, 50}, {-220, -6});
    EXPECT_TRUE(heard("sound/bottleopen.mp3"));
    EXPECT_EQ(text("scoreValue"), "-20");
    EXPECT_EQ(beer->sequence(), "open");
    EXPECT_DOUBLE_EQ(find("opener")->x, -189);  // jumps back at once
    advance(800);
    EXPECT_EQ(beer->sheetFrame(), 6);

    // A second opening is refused and costs nothing.
    drag({-189, 50}, {-220, -6});
    EXPECT_EQ(text("scoreValue"), "-20");

    audio().clear();
    drag({-216, 23}, {10, -2});
    EXPECT_TRUE(heard("sound/toast.mp3"));
    EXPECT_EQ(text("scoreValue"), "30");
    EXPECT_DOUBLE_EQ(beer->x, -216);
    EXPECT_DOUBLE_EQ(beer->y, 23);
    EXPECT_EQ(beer->sequence(), "closed");
    EXPECT_EQ(dynamic_cast<platform::Sprite*>(find("guestB"))->sequence(), "drink");
    advance(4100);
    EXPECT_EQ(dynamic_cast<platform::Sprite*>(find("guestB"))->sequence(), "normal");
    EXPECT_EQ(kitchen().tableOrder(1), -1);
}

}  // namespace
}  // namespace stallora::cooking::testing

namespace stallora::cooking::testing {
namespace {

struct LeftWokCase {
    bool owned;
    const char* name;
};

class LeftWokTest : public PlayLevelTest, public ::testing::WithParamInterface<LeftWokCase> {};

TEST_P(LeftWokTest, TheLeftWokIsShownAndTakesFoodOnlyOnceBought) {
    if (GetParam().owned) {
        enter({"wok"});
    } else {
        enter();
    }
    EXPECT_EQ(find("wok2")->isVisible, GetParam().owned);
    drag({117, 78}, {-122, 82});
    EXPECT_EQ(find("food2") != nullptr, GetParam().owned);
    EXPECT_EQ(kitchen().levelScore(), GetParam().owned ? -50 : 0);
    // Its fire-off button works either way.
    audio().clear();
    tap({-125, 145});
    EXPECT_TRUE(heard("sound/turnoff_fire.mp3"));
    EXPECT_FALSE(find("fire2")->isVisible);
}

INSTANTIATE_TEST_SUITE_P(Purchases, LeftWokTest,
                         ::testing::Values(LeftWokCase{true, "Bought"}, LeftWokCase{false, "NotBought"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayLevelTest, ACutLobsterOnFryingRiceMakesRiceWithLobsterAndTheBoardIsFree) {
    enter({"rice", "rice_lobster", "knife2"});
    drag({-68, 44}, {4, 82});      // rice into wok 0
    drag({118, 139}, {26, 26});    // a lobster onto the board
    auto* raw = find("rawFoodInBoard");
    ASSERT_NE(raw, nullptr);
    EXPECT_NEAR(raw->y, 26 + 8, 1e-6);  // the lobster lies a little below the board's centre
    for (int chop = 0; chop < 2; ++chop) {  // the gold knife cuts in two
        tap({26, 30});
        advance(420);
    }
    ASSERT_NE(find("foodInBoard"), nullptr);
    drag({26, 26}, {4, 82});
    EXPECT_EQ(kitchen().wokKind(0), kRiceLobster);
    EXPECT_EQ(dynamic_cast<platform::Sprite*>(find("food1"))->sheet().file, "images/food/rice_lobster_sprite.png");
    EXPECT_EQ(find("foodInBoard"), nullptr);
    EXPECT_FALSE(find("knife")->isVisible);
    EXPECT_EQ(kitchen().levelScore(), -40 - 50);
}

}  // namespace
}  // namespace stallora::cooking::testing
