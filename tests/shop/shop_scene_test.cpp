// The shop as a player meets it: rows drawn as they scroll in, touches on rows through the real
// list, the confirmation and the purchase, the credit packs, and the discounts: bad answers from a
// scripted service, the Zarvik edition asking for none, and two sales announced by the local
// cloud service's admin command; then a wok bought here in the next cooking level.
#include <ctime>

#include "common/recording_server.h"
#include "common/screen_fixture.h"
#include "platform/audio/recording_audio.h"
#include "platform/controls/scroll_list.h"
#include "platform/display/sprite.h"
#include "scenes/cooking/play_level.h"
#include "scenes/shop/credit_pack_picker.h"
#include "scenes/shop/shop_catalogue.h"
#include "scenes/shop/shop_scene.h"

namespace stallora::shop {
namespace {

namespace L = shop_layout;

// Drives the real shop scene with virtual time and taps, then compares what is on screen with what
// is in the saved files. A test writes the settings and store records first, enters the shop, taps
// rows through tapRow, and answers the alert that comes up. A purchase takes the list away and
// builds it again half a second later, so tests advance the clock past that before they read rows
// again. ShopDiscountTest adds a scripted server for the sale calls, and the last tests use a
// local cloud service and a cooking level.
class ShopTest : public stallora::testing::ScreenTest {
protected:
    // Null while no list is on the stage, which is how the tests see that a purchase has taken it
    // down.
    platform::controls::ScrollList* list() { return dynamic_cast<platform::controls::ScrollList*>(find("goods")); }
    ShopScene* shop() { return dynamic_cast<ShopScene*>(rt.scenes.current()); }
    platform::Group* row(const char* id) { return dynamic_cast<platform::Group*>(find(std::string("row_") + id)); }
    std::string rowText(const char* id, const char* part) {
        platform::Group* r = row(id);
        auto* t = r ? dynamic_cast<platform::Text*>(r->find(part)) : nullptr;
        return t ? t->text() : "<none>";
    }
    // Scrolls the row into view and taps it, as a finger would.
    void tapRow(const char* id) {
        // The assertion leaves only this helper, not the test that called it; an unknown id shows
        // up as a failure and no tap is made.
        std::size_t index = catalogueRowOf(id);
        ASSERT_LT(index, kCatalogueSize);
        list()->scrollTo(double(index) * L::kRowHeight);
        // Uses the offset the list really took, not the one asked for. If it took the full one,
        // the sum is kListTop plus half a row; if it stopped short near the end of the list, the
        // row lies lower and y follows it.
        double y = L::kListTop + double(index) * L::kRowHeight - list()->scrollOffset() + L::kRowHeight / 2;
        rt.tap(0, y);
        rt.advance(0);
    }
    // Reads the settings file and not the screen, so it proves that the credits were written; the
    // creditsLine text is checked separately.
    long long savedCredits() { return game::recordInt(saved(game::kSettingsFile), "point"); }
    bool savedOwns(const char* key) { return game::recordBool(saved(game::kStoreFile), key); }
    // Counts from the start of the recording, so callers take the number before a tap and compare
    // it with the number after.
    std::size_t tapSounds() {
        std::size_t n = 0;
        for (const auto& e : rt.recordedAudio()->entries()) n += e.file == "sound/tapsound.mp3";
        return n;
    }
};

TEST_F(ShopTest, TheListHas27RowsDrawnOnlyAsTheyComeIntoView) {
    setSettings(12000, 0);
    enter(kShopScene);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->numRows(), 27u);
    EXPECT_LE(list()->renderedRows(), 5u);
    EXPECT_EQ(list()->width, 400);
    EXPECT_EQ(list()->height, 220);
    EXPECT_TRUE(list()->mask.has_value());
    EXPECT_EQ(rowText("knife2", "name"), "Gold Knife");
    EXPECT_EQ(rowText("knife2", "desc"), "Cut food times -1");
    EXPECT_EQ(rowText("knife2", "price"), "50000cr");
    EXPECT_EQ(rowText("knife2", "buy"), "Buy");
    EXPECT_EQ(row("noodle_lobster"), nullptr);
    // At the far end the first row has to be gone as well as the last one drawn; otherwise rows
    // would pile up as the player scrolls.
    list()->scrollTo(list()->maxOffset());
    ASSERT_NE(row("noodle_lobster"), nullptr);
    EXPECT_EQ(row("knife2"), nullptr);
    // The dishes come from the finished-dish sheet.
    auto* dish = dynamic_cast<platform::Sprite*>(row("noodle_lobster")->find("picture"));
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(text("creditsLine"), "Credits: 12000");
}

TEST_F(ShopTest, TextsAndFontsFollowTheLanguage) {
    setLanguage("zhcn");
    enter(kShopScene);
    EXPECT_EQ(text("title"), "店 铺");
    EXPECT_EQ(text("creditsLine"), "金 币: 0");
    EXPECT_EQ(button("buyCredits")->label(), "购买更多金币");
    EXPECT_EQ(rowText("wok", "name"), "生铁镬");
    EXPECT_EQ(rowText("wok", "buy"), "购买");
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
    // The buy-credits button sits just right of the credits line.
    EXPECT_GT(button("buyCredits")->contentBounds().xMin, find("creditsLine")->contentBounds().xMax);
}

TEST_F(ShopTest, RefusedTouchesShowTheirAlertAndChangeNothing) {
    struct Case {
        const char* id;
        std::vector<const char*> owned;
        const char* message;
    };
    // The second case owns the shrimp rice but not the plain rice and is still refused, so the
    // missing base dish is reported ahead of ownership. The third shows that rice does not open
    // the noodle dishes, and the last that wok3 needs wok2, not just any wok.
    const Case cases[] = {
        {"rice_shrimp", {}, "You have to buy fried rice first"},
        {"rice_shrimp", {"rice_shrimp"}, "You have to buy fried rice first"},
        {"noodle_clam", {"rice"}, "You have to buy fried noodle first"},
        {"spatula3", {}, "You have to buy previous spatula first: Steel Spatula"},
        {"wok3", {"wok"}, "You have to buy previous wok first: Nonstick Wok"},
    };
    for (const Case& c : cases) {
        // Far more credits than these goods need, so a refusal can only come from the missing
        // good. The store record is written anew for each case, or goods owned in one would carry
        // over to the next.
        setSettings(999999, 0);
        writeRecord(game::kStoreFile, game::newStoreRecord());
        for (const char* k : c.owned) own({k});
        enter(kShopScene);
        // Both files go into one string, so a change to either, in credits or in ownership, breaks
        // the comparison made after the alert is answered.
        std::string before = saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump();
        tapRow(c.id);
        auto open = alerts();
        ASSERT_EQ(open.size(), 1u) << c.id;
        EXPECT_EQ(open[0].title, "Buy");
        EXPECT_EQ(open[0].message, c.message);
        EXPECT_EQ(open[0].buttons, std::vector<std::string>{"OK"});
        platform::alert::answerAlert(1);
        EXPECT_EQ(saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump(), before) << c.id;
        enter("mainmenu");
    }
}

// The tap that opens an alert never answers it, whichever of its buttons lies where the finger
// is: the confirmation and the refusal stay up until a tap of their own.
TEST_F(ShopTest, TheTapThatOpensAnAlertDoesNotAnswerIt) {
    struct Case {
        const char* what;
        const char* good;
        int under;  // the alert's button that appears under the finger
        long long creditsAfter;
        bool ownedAfter;  // once the alert is answered with that button
    };
    // The wok costs 4000, so confirming leaves 99999 - 4000 = 95999. The wok2 case is refused
    // because the wok is not owned, and its OK buys nothing.
    const Case cases[] = {
        {"the confirmation's OK", "wok", 1, 95999, true},
        {"the confirmation's Cancel", "wok", 2, 99999, false},
        {"a refusal's OK", "wok2", 1, 99999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSettings(99999, 0);
        writeRecord(game::kStoreFile, game::newStoreRecord());
        enter(kShopScene);
        // Where the button appears: open the alert once and close it unanswered.
        tapRow(c.good);
        ASSERT_EQ(alerts().size(), 1u);
        platform::Node* button = find("alertButton" + std::to_string(c.under));
        ASSERT_NE(button, nullptr);
        // The point is copied before the alert is cancelled, because the button goes away with its
        // alert.
        platform::Point p = button->contentBounds().centre();
        platform::alert::cancelAlert(alerts()[0].id);
        rt.advance(0);
        // The row, scrolled under that point, tapped there.
        std::size_t index = catalogueRowOf(c.good);
        // This is the row-centre sum of tapRow solved for the offset: kListTop + index *
        // kRowHeight + kRowHeight / 2 - offset = p.y.
        list()->scrollTo(L::kListTop + double(index) * L::kRowHeight + L::kRowHeight / 2 - p.y);
        // Guards the set-up: if the list could not scroll that far, the tap would miss the row and
        // the case would prove nothing.
        ASSERT_TRUE(row(c.good)->contentBounds().contains(p));
        rt.tap(p.x, p.y);
        rt.advance(0);
        ASSERT_EQ(alerts().size(), 1u) << "the alert stays up";
        EXPECT_EQ(savedCredits(), 99999);
        EXPECT_FALSE(savedOwns("wok"));
        // Its own tap answers it.
        tapOn("alertButton" + std::to_string(c.under));
        // Runs past the 500 ms rebuild that follows a purchase, so the alert check also covers
        // what comes up while the list returns.
        rt.advance(600);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(savedCredits(), c.creditsAfter);
        EXPECT_EQ(savedOwns("wok"), c.ownedAfter);
        enter("mainmenu");
    }
}

TEST_F(ShopTest, AnOwnedGoodShowsNoMarkAndDoesNothing) {
    // Exactly the knife's price, so the purchase would be affordable and the silence comes from
    // the knife being owned.
    setSettings(50000, 0);
    own({"knife2"});
    enter(kShopScene);
    EXPECT_EQ(rowText("knife2", "buy"), "<none>");
    std::size_t sounds = tapSounds();
    tapRow("knife2");
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(find(kCreditPackPickerName), nullptr);
    EXPECT_EQ(tapSounds(), sounds);
    EXPECT_EQ(savedCredits(), 50000);
}

TEST_F(ShopTest, BuyingWithTheExactCreditsLeavesZeroAndTheListComesBackAtTheTop) {
    setLanguage("zhtw");
    setSettings(5000, 0);
    enter(kShopScene);
    tapRow("spatula");
    auto open = alerts();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "購買");
    EXPECT_EQ(open[0].message, "你決定要購買？ 5000cr");
    EXPECT_EQ(open[0].buttons, (std::vector<std::string>{"確 定", "取 消"}));
    // Buttons are numbered from 1 in the order shown, so 1 confirms and 2 cancels.
    platform::alert::answerAlert(1);
    rt.advance(0);
    EXPECT_EQ(savedCredits(), 0);
    EXPECT_TRUE(savedOwns("spatula"));
    EXPECT_EQ(text("creditsLine"), "金 幣: 0");
    EXPECT_GT(button("buyCredits")->contentBounds().xMin, find("creditsLine")->contentBounds().xMax);
    // The list is gone at once and back 500 ms later, scrolled to the top, without the mark.
    EXPECT_EQ(list(), nullptr);
    // Checks either side of the 500 ms: still no list at 450, and a list again at 550.
    rt.advance(450);
    EXPECT_EQ(list(), nullptr);
    rt.advance(100);
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->scrollOffset(), 0);
    ASSERT_NE(row("knife2"), nullptr);
    // The rebuilt list starts at offset 0 with only its first few rows drawn, so the spatulas have
    // to be scrolled to before rowText can see their parts.
    list()->scrollTo(10 * L::kRowHeight);
    EXPECT_EQ(rowText("spatula", "buy"), "<none>");
    EXPECT_EQ(rowText("spatula3", "buy"), "購買");
    // spatula3 is refused no more: too dear now, so the credit packs open.
    tapRow("spatula3");
    EXPECT_TRUE(alerts().empty());
    EXPECT_NE(find(kCreditPackPickerName), nullptr);
}

TEST_F(ShopTest, CancelChangesNothing) {
    // Just enough for the wok, so the confirmation opens and not the credit packs. The 600 ms wait
    // would show a rebuild if Cancel had started one.
    setSettings(4000, 0);
    enter(kShopScene);
    tapRow("wok");
    ASSERT_EQ(alerts().size(), 1u);
    platform::alert::answerAlert(2);
    rt.advance(600);
    EXPECT_EQ(savedCredits(), 4000);
    EXPECT_FALSE(savedOwns("wok"));
    EXPECT_NE(list(), nullptr);
    EXPECT_EQ(rowText("wok", "buy"), "Buy");
}

TEST_F(ShopTest, TooFewCreditsPlayTheTapAndOpenThePacksOnlyWithTheStoreOpen) {
    for (bool storeOpen : {true, false}) {
        // Set before the shop is entered, as the presence of the buyCredits button is checked
        // right after entering.
        game::globals().store_open = storeOpen;
        // One credit short of the wok's 4000, the closest amount that must not reach the
        // confirmation.
        setSettings(3999, 0);
        enter(kShopScene);
        EXPECT_EQ(button("buyCredits") != nullptr, storeOpen);
        std::size_t sounds = tapSounds();
        tapRow("wok");
        EXPECT_EQ(tapSounds(), sounds + 1);
        EXPECT_EQ(find(kCreditPackPickerName) != nullptr, storeOpen);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(savedCredits(), 3999);
        enter("mainmenu");
    }
}

TEST_F(ShopTest, ThePackPickerFromTheButtonCreditsThisScreen) {
    setSettings(0, 0);
    enter(kShopScene);
    tapOn("buyCredits");
    rt.advance(250);
    tapOn(kCreditPackOkId);
    // The test plays the store's part: the purchase stays open until this answer arrives, and only
    // then are the credits expected.
    platform::services::store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(100);
    EXPECT_EQ(text("creditsLine"), "Credits: 15000");
    EXPECT_EQ(savedCredits(), 15000);
    EXPECT_GT(button("buyCredits")->contentBounds().xMin, find("creditsLine")->contentBounds().xMax);
    // Closes the alert the purchase left, so that the next answer goes to the wok's confirmation.
    platform::alert::answerAlert(1);
    tapRow("wok");
    platform::alert::answerAlert(1);
    // 15000 from the pack less 4000 for the wok. With the old balance of 0 the tap would have
    // opened the packs, so the shop is working with the new credits.
    EXPECT_EQ(savedCredits(), 11000);
}

// A scripted discount service: every discount call gets `answer`.
class ShopDiscountTest : public ShopTest {
protected:
    void serve(std::string answer) {
        server.setCloseAfterReply(true);
        // The answer is captured by value because the script runs long after serve has returned.
        // Other requests get "erro", so only the discount answer varies between cases.
        server.setScript([answer](const test::RecordedRequest& r) {
            return r.target.find("get_v2.php") != std::string::npos ? test::Reply(200, answer) : test::Reply(200, "erro");
        });
        game::Config c = game::config();
        c.cloudUrl = server.baseUrl();
        // The game probes this port to see whether there is a network; it has to be the running
        // server's port, or no discount call is made.
        c.probePort = server.port();
        game::setConfig(c);
        cloud::configureCloud(c.cloudUrl, false);
    }
    int discountCalls() {
        int n = 0;
        for (const auto& r : server.requests()) n += r.target.find("mode=discount") != std::string::npos;
        return n;
    }
    test::RecordingServer server;
};

TEST_F(ShopDiscountTest, BadAnswersShowNoSaleAndTheRestStillApply) {
    struct Case {
        const char* what;
        const char* answer;
        // Counts the entries of the answer's array, not the sales that result: one bad and one
        // good entry still announce 2, and three without effect announce 3.
        int alertCount;  // -1: no alert
        const char* wokSale;
        const char* wok2Sale;
    };
    // The wok2 entry gives its discount as the string "50" and still applies: half of 20000 is
    // 10000cr. The date 2026-7-31, without its leading zero, yields no sale.
    const Case cases[] = {
        {"not an array", R"({"id":"wok","discount":20,"end_time":"2026-06-30"})", -1, "<none>", "<none>"},
        {"not JSON", "erro: no", -1, "<none>", "<none>"},
        {"an empty array", "[]", -1, "<none>", "<none>"},
        {"a word for a discount, the next entry still applies",
         R"([{"id":"wok","discount":"cheap","end_time":"2026-06-30"},{"id":"wok2","discount":"50","end_time":"2026-07-31"}])",
         2, "<none>", "10000cr 50% off till 31/07"},
        {"a missing discount and a short end date",
         R"([{"id":"wok","end_time":"2026-06-30"},{"id":"wok2","discount":50,"end_time":"2026-7-31"},{"id":"none","discount":50,"end_time":"2026-07-31"}])",
         3, "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        serve(c.answer);
        setSettings(100000, 0);
        enter(kShopScene);
        // Waits for the call and for the network to fall idle; the call alone would not mean that
        // the answer has been handled.
        ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] { return discountCalls() == 1 && stallora::testing::gameNetworkIdle(); }))
            << c.what;
        rt.advance(600);
        auto open = alerts();
        if (c.alertCount < 0) {
            EXPECT_TRUE(open.empty()) << c.what;
        } else {
            ASSERT_EQ(open.size(), 1u) << c.what;
            EXPECT_EQ(open[0].title, "Sale");
            EXPECT_EQ(open[0].message, "Discount item: " + std::to_string(c.alertCount)) << c.what;
            platform::alert::answerAlert(1);
        }
        EXPECT_EQ(rowText("wok", "sale"), c.wokSale) << c.what;
        EXPECT_EQ(rowText("wok2", "sale"), c.wok2Sale) << c.what;
        EXPECT_EQ(rowText("wok", "price"), "4000cr") << c.what;
        // Empties the request log, since each case waits for discountCalls() to be exactly 1.
        server.clear();
        enter("mainmenu");
    }
}

TEST_F(ShopDiscountTest, TheZarvikEditionAsksForNoDiscounts) {
    // A valid sale is on offer, so a row without one shows that the edition did not ask, not that
    // the answer was bad.
    serve(R"([{"id":"wok","discount":20,"end_time":"2026-06-30"}])");
    game::setZarvikEdition(true);
    game::globals().store_open = false;
    enter(kShopScene);
    stallora::testing::pollGameUntil(rt, stallora::testing::gameNetworkIdle);
    rt.advance(600);
    EXPECT_EQ(discountCalls(), 0);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(rowText("wok", "sale"), "<none>");
    EXPECT_EQ(button("buyCredits"), nullptr);
    // The standard edition asks on every visit.
    game::setZarvikEdition(false);
    enter("mainmenu");
    enter(kShopScene);
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] { return discountCalls() == 1; }));
    enter("mainmenu");
    enter(kShopScene);
    // The log is not cleared between the visits, so 2 means one call for each of them.
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] { return discountCalls() == 2 && stallora::testing::gameNetworkIdle(); }));
    rt.advance(600);
    platform::alert::answerAlert(1);
}

TEST_F(ShopDiscountTest, AnAnswerAfterTheShopWasLeftIsIgnored) {
    serve(R"([{"id":"wok","discount":20,"end_time":"2026-06-30"}])");
    enter(kShopScene);
    // Leaves straight after entering, before the clock has been advanced, so the answer finds
    // another scene on stage.
    enter("mainmenu");
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] { return discountCalls() == 1 && stallora::testing::gameNetworkIdle(); }));
    rt.advance(600);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(rt.scenes.currentName(), "mainmenu");
}

TEST_F(ShopDiscountTest, WithoutNetworkNoCallIsMadeAndListPricesShow) {
    serve("[]");
    game::Config c = game::config();
    // Overrides the port that serve() set but leaves cloudUrl on the running server, so a call
    // made in spite of the closed probe would still be counted.
    c.probePort = test::closedPort();
    game::setConfig(c);
    enter(kShopScene);
    rt.advance(600);
    EXPECT_EQ(discountCalls(), 0);
    EXPECT_EQ(rowText("knife2", "price"), "50000cr");
}

TEST_F(ShopTest, TwoSalesFromTheLocalCloudServiceAreShownChargedAndBackedUp) {
    stallora::testing::LocalCloud service;
    service.pointGameAtIt();
    // The number given to the command is the percentage still to pay: 20 makes the 4000cr wok
    // 800cr, shown as 80% off, and 45.5 makes the 1000cr rice 455cr, shown as 54.5% off. The wide
    // dates keep both sales running whatever the real day is.
    for (std::vector<std::string> sale : {std::vector<std::string>{"discount", "add", "wok", "20", "2000-01-01", "2099-06-30"},
                                          {"discount", "add", "rice", "45.5", "2000-01-01", "2099-12-31"}}) {
        auto added = service.admin(sale);
        ASSERT_EQ(added.exitCode, 0) << added.output;
    }
    std::string userId = service.newAccount(rt, 0, 0, 0);
    // Enough for the sale price but not for the 4000cr list price, so reaching the confirmation
    // proves that the sale price decides what is affordable. The account id ties the later backup
    // to the profile read below.
    setSettings(1000, 0, userId);
    enter(kShopScene);
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts()[0].title, "Sale");
    EXPECT_EQ(alerts()[0].message, "Discount item: 2");
    platform::alert::answerAlert(1);
    rt.advance(600);
    EXPECT_EQ(rowText("wok", "price"), "4000cr");
    EXPECT_EQ(rowText("wok", "sale"), "800cr 80% off till 30/06");
    list()->scrollTo(19 * L::kRowHeight);
    EXPECT_EQ(rowText("rice", "sale"), "455cr 54.5% off till 31/12");
    EXPECT_EQ(rowText("noodle", "sale"), "<none>");

    tapRow("wok");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].message, "Are you sure? 800cr");
    platform::alert::answerAlert(1);
    rt.advance(0);
    // 1000 less the sale price of 800; at the list price the credits would not have sufficed.
    EXPECT_EQ(savedCredits(), 200);
    EXPECT_TRUE(savedOwns("wok"));
    // The sync after spending backs the purchase up.
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, stallora::testing::gameNetworkIdle));
    nlohmann::json profile = service.profile(rt, userId);
    // The profile holds its values as strings, and the credits are called "points" there but
    // "point" in the settings file.
    EXPECT_EQ(profile.value("store_wok", ""), "1") << profile.dump();
    EXPECT_EQ(profile.value("points", ""), "200") << profile.dump();
    // And after the rebuild the discounts still price the list.
    rt.advance(600);
    EXPECT_EQ(rowText("wok", "buy"), "<none>");
    EXPECT_EQ(rowText("wok", "sale"), "800cr 80% off till 30/06");
}

TEST_F(ShopTest, AWokBoughtHereJoinsTheNextCookingLevel) {
    setSettings(20000, 0);
    // wok2 is refused without the first wok, and the 20000 credits are exactly its price.
    own({"wok"});
    enter(cooking::kPlayLevelScene);
    auto* before = dynamic_cast<cooking::PlayLevel*>(rt.scenes.current());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->kitchen()->businessTime(), 90);
    enter(kShopScene);
    tapRow("wok2");
    platform::alert::answerAlert(1);
    rt.advance(0);
    game::globals().level = 1;
    enter(cooking::kPlayLevelScene);
    // Entering the level again gives a new scene to look up; the kitchen read earlier belongs to
    // the visit before the purchase.
    auto* level = dynamic_cast<cooking::PlayLevel*>(rt.scenes.current());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->kitchen()->businessTime(), 95);
    int woks = 0;
    // Walks the dumped stage tree from the root and adds one for each node with the nonstick wok's
    // image. It is a std::function so that the lambda can call itself for the children.
    std::function<void(const nlohmann::json&)> count = [&](const nlohmann::json& n) {
        woks += n.value("image", "") == "images/wok_2.png";
        if (n.contains("children"))
            for (const auto& c : n["children"]) count(c);
    };
    count(platform::dumpNode(rt.stage()));
    EXPECT_EQ(woks, 2) << "both woks show the nonstick wok";
}

}  // namespace
}  // namespace stallora::shop
