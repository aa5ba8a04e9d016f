// The service fails under the shop: at its discount fetch, or at a step of the sync after a good
// bought at the sale price (login, profile, backup), with the player staying or leaving the shop
// while a request is in flight. The shop always ends usable with its busy list back, shows a sale
// only when the service announced one, charges what the row said and never less, keeps the
// purchase and the credits spent whatever the sync meets, and fires nothing once it was left.
// The real shop in the game's scene list, on the game's shared cloud client with the real HTTP
// client, against a stand-in service on 127.0.0.1 that fails one step.
#include "cloud/cloud_client.h"
#include "common/screen_fixture.h"
#include "platform/controls/scroll_list.h"
#include "scenes/shop/shop_catalogue.h"
#include "scenes/shop/shop_texts.h"
#include "screen_faults.h"

namespace stallora::shop {
namespace {

using reliability::Case;
using reliability::chainBound;
using reliability::Fault;
using reliability::FaultServer;
using reliability::Step;
namespace L = shop_layout;

// One sale: the wok at 20% of its 4000 credits.
std::string standInAnswer(const std::string& target) {
    if (target.find("mode=discount") != std::string::npos) return R"([{"id":"wok","discount":20,"end_time":"2099-06-30"}])";
    return level::testing::serviceAnswer(target);
}

class ShopFaultTest : public stallora::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        cloud::cloud().setHttpClient(quick);
    }
    void TearDown() override {
        for (int i = 0; i < 10 && platform::alert::answerAlert(1).empty(); ++i) rt.step(0);
        rt.scenes.leave();
        cloud::cloud().setHttpClient(platform::net::sharedHttpClient());
        ScreenTest::TearDown();
    }
    // The game's shared client and its probe find the stand-in.
    void talkTo(FaultServer& faulty) {
        game::Config c = game::config();
        c.cloudUrl = faulty.baseUrl();
        c.probeHost = "127.0.0.1";
        c.probePort = faulty.port();
        game::setConfig(c);
        cloud::cloud().setBaseAddress(faulty.baseUrl());
        game::globals().NIMBRA_Access_Key = "ak";
        game::globals().NIMBRA_Secret_Key = "sk";
        quick.forget();
    }
    // A phone with 5000 credits and 5000 in total, the ten best from 700, nothing bought.
    void newPhone() {
        for (const auto& entry : std::filesystem::directory_iterator(docs.path())) std::filesystem::remove_all(entry.path());
        game::forgetHeldRecords();
        game::Record s = game::newSettingsRecord();
        s.update({{"userId", "u1"}, {"point", 5000}, {"totalScore", 5000}, {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
        writeRecord(game::kSettingsFile, s);
        writeRecord(game::kStoreFile, game::newStoreRecord());
    }
    bool settle(const std::function<bool()>& done, platform::Millis bound) {
        return reliability::settle(rt, {&quick}, done, bound);
    }
    bool idle() const { return quick.pending() == 0; }
    // Leaving for the main menu while the request is in flight: nothing of the shop shows.
    void leaveDuring(const Step& step, int requests) {
        reliability::leaveDuring(rt, quick, step, requests, [&] { enter("mainmenu"); });
        EXPECT_EQ(rt.scenes.currentName(), "mainmenu");
        EXPECT_TRUE(alerts().empty()) << "nothing of the shop shows once it was left";
    }
    std::string rowText(const char* id, const char* part) {
        auto* row = dynamic_cast<platform::Group*>(find(std::string("row_") + id));
        auto* t = row ? dynamic_cast<platform::Text*>(row->find(part)) : nullptr;
        return t ? t->text() : "<none>";
    }
    // Scrolls the wok's row into view and taps it.
    void tapTheWok() {
        auto* list = dynamic_cast<platform::controls::ScrollList*>(find("goods"));
        ASSERT_NE(list, nullptr) << "the list is back";
        const double index = double(catalogueRowOf("wok"));
        list->scrollTo(index * L::kRowHeight);
        rt.tap(0, L::kListTop + index * L::kRowHeight - list->scrollOffset() + L::kRowHeight / 2);
        rt.advance(0);
    }

    reliability::WatchedHttp quick;
};

TEST_F(ShopFaultTest, TheShopSellsAtThePriceItShowsAndKeepsThePurchaseAtEveryStep) {
    const Step fetch{"discount fetch", "mode=discount"};
    const std::vector<Step> chain = {fetch, {"login", "mode=login"}, {"profile", "mode=getProfile"}, {"backup", "mode=updateProfile"}};
    for (const Case& c : reliability::casesOf(chain)) {
        SCOPED_TRACE(c.what());
        newPhone();
        FaultServer faulty(standInAnswer);
        faulty.inject(c.fault.part, c.kind);
        talkTo(faulty);

        enter(kShopScene);
        if (c.leaveAt && c.leaveAt->name == fetch.name) {
            leaveDuring(fetch, 1);
            reliability::expectWholeKeeping(true);
            EXPECT_EQ(saved(game::kSettingsFile)["point"], 5000);
            EXPECT_EQ(saved(game::kStoreFile)["wok"], false);
            continue;
        }

        // The sale shows only when the service announced it.
        ASSERT_TRUE(settle([&] { return idle(); }, chainBound(1)));
        const bool sale = !c.at("discount fetch");
        if (sale) {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_EQ(alerts()[0].message, "Discount item: 1");
            platform::alert::answerAlert(1);
        } else {
            EXPECT_TRUE(alerts().empty()) << alerts()[0].title << ": " << alerts()[0].message;
        }
        rt.advance(600);
        EXPECT_EQ(rowText("wok", "price"), "4000cr");
        EXPECT_EQ(rowText("wok", "sale"), sale ? "800cr 80% off till 30/06" : "<none>");

        // Bought at the price the row shows.
        const long long price = sale ? 800 : 4000;
        tapTheWok();
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].message, "Are you sure? " + std::to_string(price) + "cr");
        platform::alert::answerAlert(1);
        rt.advance(0);
        EXPECT_EQ(saved(game::kSettingsFile)["point"], 5000 - price) << "charged what the row said";
        EXPECT_EQ(saved(game::kStoreFile)["wok"], true);

        if (c.leaveAt) {
            leaveDuring(*c.leaveAt, 3);
        } else {
            ASSERT_TRUE(settle([&] { return idle(); }, chainBound(3)));
            rt.advance(600);
            EXPECT_TRUE(alerts().empty()) << "the sync behind the purchase is quiet";
            EXPECT_EQ(rowText("wok", "buy"), "<none>") << "the list came back with the wok owned";
            EXPECT_NE(find("close"), nullptr);
        }

        // The server's copy is merged only once its profile came; a stopped service before the
        // sync leaves it unsent (the probe finds nothing), and a refused login still asks.
        const bool profileCame = c.at("none") || c.at("backup") || (!c.stopped() && (c.at("login") || c.at("discount fetch")));
        reliability::expectWholeKeeping(c.leaveAt.has_value());
        game::Record settings = saved(game::kSettingsFile);
        game::Record store = saved(game::kStoreFile);
        EXPECT_EQ(store["wok"], true) << "the purchase is never lost";
        EXPECT_EQ(store["noodle"], profileCame);
        EXPECT_EQ(settings["point"], profileCame ? 700 : 5000 - price) << "credits move only with the server's total";
        EXPECT_EQ(settings["totalScore"], profileCame ? 9000 : 5000);
        enter("mainmenu");
    }
}

}  // namespace
}  // namespace stallora::shop
