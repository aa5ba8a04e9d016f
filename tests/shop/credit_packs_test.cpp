// Credit packs through the store: the picker's rows and cancel row, the purchase start, and the
// transaction listener for every state, with the records on real files.
#include "seller_fixture.h"

#include "common/console_catcher.h"

namespace stallora::shop::testing {
namespace {

using platform::controls::busyIndicatorShown;

// An id that is not known gives no value instead of zero, so a caller can tell "not a pack" from
// an amount.
TEST(CreditPacks, EveryProductIsWorthItsPackAndTheTestProduct3000) {
    EXPECT_EQ(packCredits("com.kestranehk.rilva.stallora.credit8000"), 8000);
    EXPECT_EQ(packCredits("com.kestranehk.rilva.stallora.credit1000000"), 1000000);
    EXPECT_EQ(packCredits("android.test.purchased"), 3000);
    EXPECT_EQ(packCredits("android.test.canceled"), std::nullopt);
    EXPECT_EQ(packCredits(""), std::nullopt);
    // Each pack's label names its own credits, in every language.
    for (const char* lang : {"zhtw", "zhcn", "en"}) {
        auto labels = pickerLabels(lang);
        ASSERT_EQ(labels.size(), 9u);
        // Label 0 is the cancel row, so pack i sits at label i + 1. The rfind call with position 0
        // only accepts a match at the start, meaning the label must begin with the pack's own
        // number of credits.
        for (std::size_t i = 0; i < game::kPackProducts.size(); ++i) {
            EXPECT_EQ(labels[i + 1].rfind(std::to_string(game::kPackProducts[i].credits), 0), 0u) << labels[i + 1];
            EXPECT_EQ(productForLabel(lang, labels[i + 1]), game::kPackProducts[i].id);
        }
        // The cancel row leads to no product, which is how choosing it can end without a purchase.
        EXPECT_EQ(productForLabel(lang, labels[0]), std::nullopt);
    }
    EXPECT_EQ(pickerLabels("zhtw")[1], "8000金幣 － HKD 28");
    // A language without its own labels falls back to English.
    EXPECT_EQ(pickerLabels("fr")[0], "Later");
}

TEST_F(SellerTest, SetUpInitialisesTheStoreAndLoadsTheProductsHalfASecondLater) {
    stallora::testing::ConsoleCatcher console;
    enter();
    EXPECT_TRUE(store().isActive());
    EXPECT_EQ(store().calls().front(), "init apple");
    EXPECT_NE(console.text().find("store apple"), std::string::npos);
    // The load must not have happened at 400 ms and must have happened by 550 ms, which brackets
    // the half second without depending on the exact tick.
    rt.advance(400);
    EXPECT_EQ(console.text().find("Valid Products"), std::string::npos);
    rt.advance(150);
    EXPECT_NE(console.text().find("Valid Products: 8"), std::string::npos);
}

TEST_F(SellerTest, PickerOpensTurnedToThe15000PackWithTheLanguagesLabels) {
    SellerScene::lang = "zhcn";
    enter();
    SellerScene::seller->openPicker(*rt.scenes.view());
    auto* wheel = dynamic_cast<platform::controls::PickerWheel*>(rt.stage().find(kCreditPackWheelId));
    ASSERT_NE(wheel, nullptr);
    // Wheel rows count from 1 and include the cancel row: row 1 cancels, row 2 is the 8000 pack
    // and row 3 the 15000 pack.
    EXPECT_EQ(wheel->row(), 3u);
    EXPECT_EQ(wheel->text(), "15000金币 － HKD 48");
    EXPECT_EQ(wheel->rows(), pickerLabels("zhcn"));
    EXPECT_FALSE(wheel->isVisible);  // the veil fades in first
    rt.advance(250);
    EXPECT_TRUE(wheel->isVisible);
    auto* ok = dynamic_cast<platform::controls::Button*>(rt.stage().find(kCreditPackOkId));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->label(), "确 定");
    EXPECT_NEAR(rt.stage().find("veil")->alpha, 0.85, 1e-9);
}

TEST_F(SellerTest, TheCancelRowClosesThePickerAndChangesNothing) {
    enter(1200);
    // The whole settings record is compared before and after, so a cancel that rewrote any field
    // would show up, not only one that touched the credits.
    std::string before = game::loadTable(game::kSettingsFile)->dump();
    choose(1);
    rt.advance(100);
    EXPECT_EQ(rt.stage().find(kCreditPackPickerName), nullptr);
    EXPECT_FALSE(busyIndicatorShown());
    EXPECT_FALSE(store().purchasePending());
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(game::loadTable(game::kSettingsFile)->dump(), before);
    EXPECT_EQ(creditsLine(), "Credits: 1200");
}

// The order matters here: the credits are saved and the transaction finished first, and the alert
// follows shortly after. A player who quits while the alert is open has already got the pack on
// file.
TEST_F(SellerTest, APurchased8000PackSavesTheCreditsBeforeTheThankYouAlert) {
    SellerScene::lang = "zhtw";
    SellerScene::creditsWord = "金 幣";
    enter(0);
    choose(2);
    EXPECT_TRUE(busyIndicatorShown());
    EXPECT_EQ(store().pendingProduct(), "com.kestranehk.rilva.stallora.credit8000");
    store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    // Advancing by 0 runs what is already due without moving the clock, which exposes the moment
    // between saving and the alert.
    rt.advance(0);
    // The transaction has been handled: saved and shown, the alert still to come.
    EXPECT_FALSE(busyIndicatorShown());
    EXPECT_EQ(savedCredits(), 8000);
    EXPECT_EQ(creditsLine(), "金 幣: 8000");
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(store().unfinished().empty());
    rt.advance(60);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Thank you so much!");
    EXPECT_EQ(alerts()[0].message, "Credits Added");
    EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"確 定"});
    // A second pack adds on top.
    platform::alert::answerAlert(1);
    choose(4);
    store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(0);
    EXPECT_EQ(savedCredits(), 38000);
}

TEST_F(SellerTest, DebugStoreAsksForTheTestProductWorth3000) {
    // The flag is set before the screen is entered. Row 9 is an ordinary pack's row, yet the
    // request goes out for the test product, so the sum is 500 + 3000 = 3500 whatever the row's
    // label says.
    game::globals().debug_store = true;
    enter(500);
    choose(9);
    EXPECT_EQ(store().pendingProduct(), "android.test.purchased");
    EXPECT_EQ(store().calls().back(), "purchase android.test.purchased");
    store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(100);
    EXPECT_EQ(savedCredits(), 3500);
    EXPECT_EQ(creditsLine(), "Credits: 3500");
}

// Each case starts from 700 credits and must end there. What varies is the alert: a cancelled
// purchase and a failure without text stay silent, while a failure with text shows that text. In
// every case the busy indicator goes away and the transaction is finished.
TEST_F(SellerTest, TransactionsOtherThanAPurchaseAddNoCredits) {
    struct Case {
        const char* what;
        platform::services::PurchaseAnswer answer;
        std::vector<std::string> alertTitles;
        const char* alertText;
        const char* console;
    };
    using platform::services::PurchaseOutcome;
    const Case cases[] = {
        {"restored", {PurchaseOutcome::Restored}, {"Thank you so much!"}, "Credits Added",
         "Transaction restored (from previous session)"},
        {"cancelled", {PurchaseOutcome::Cancelled}, {}, "", "User cancelled transaction"},
        {"failed without text", {PurchaseOutcome::Failed, "", ""}, {}, "", "Transaction failed"},
        {"failed with text", {PurchaseOutcome::Failed, "", "card declined"}, {"Transaction Failed"},
         "Transaction failed, card declined", "card declined"},
        {"an unknown product", {PurchaseOutcome::Purchased, "com.other.pack"}, {"Thank you so much!"},
         "Credits Added", ""},
    };
    for (const Case& c : cases) {
        // A new catcher for each case keeps the lines printed by an earlier case from satisfying
        // this one's check.
        stallora::testing::ConsoleCatcher console;
        enter(700);
        choose(2);
        store().answerPurchase(c.answer);
        rt.advance(100);
        EXPECT_FALSE(busyIndicatorShown()) << c.what;
        EXPECT_TRUE(store().unfinished().empty()) << c.what << ": every transaction is finished";
        EXPECT_EQ(savedCredits(), 700) << c.what;
        EXPECT_EQ(creditsLine(), "Credits: 700") << c.what;
        auto open = alerts();
        std::vector<std::string> titles;
        for (const auto& a : open) titles.push_back(a.title);
        EXPECT_EQ(titles, c.alertTitles) << c.what;
        EXPECT_EQ(open.empty() ? "" : open[0].message, c.alertText) << c.what;
        EXPECT_NE(console.text().find(c.console), std::string::npos) << c.what << "\n" << console.text();
        while (!alerts().empty()) platform::alert::answerAlert(1);
    }
}

TEST_F(SellerTest, AStoreThatCannotSellSaysSoAndAsksForNothing) {
    // Two different obstacles are tried. The first round forbids purchases on an active store; the
    // second allows them but sets the store up again as a kind that does not become active. Both
    // must end in the same alert, with no purchase pending.
    for (bool allowed : {false, true}) {
        enter();
        // This comes after enter(), which sets the store up itself and would otherwise undo it.
        if (allowed) store().init("google");  // a store of the wrong kind is not active
        else store().setPurchasesAllowed(false);
        choose(3);
        EXPECT_FALSE(busyIndicatorShown());
        EXPECT_FALSE(store().purchasePending());
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].title, "Store purchases are not available, please try again later");
        EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"OK"});
        // Closing the alert and allowing purchases again gives the next round a clean start; with
        // the old alert still open its count of one would fail.
        platform::alert::answerAlert(1);
        store().setPurchasesAllowed(true);
    }
}

TEST_F(SellerTest, APurchaseThatCompletesAfterTheScreenWasLeftStillCountsAndIsSaved) {
    enter(100);
    choose(2);
    // The shop screen is left while the purchase is still pending, so handling the answer cannot
    // rely on that screen's objects. The credits must still arrive: 100 + 8000 = 8100.
    rt.scenes.gotoScene("other");
    rt.advance(0);
    store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(100);
    EXPECT_EQ(savedCredits(), 8100);
    EXPECT_FALSE(busyIndicatorShown());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "Thank you so much!");
}

TEST_F(SellerTest, APurchaseLandingAfterOtherSavesAddsOntoThemInsteadOfSavingAnOldCopy) {
    enter(100);
    choose(2);
    rt.scenes.gotoScene("other");
    rt.advance(0);
    // Meanwhile a level ends elsewhere: its results are saved.
    game::Record later = game::loadSettings();
    later["totalScore"] = 999;
    later["point"] = 250;
    ASSERT_TRUE(game::saveTable(later, game::kSettingsFile));
    store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(100);
    game::Record saved = *game::loadTable(game::kSettingsFile);
    EXPECT_EQ(game::recordInt(saved, "totalScore"), 999);
    EXPECT_EQ(game::recordInt(saved, "point"), 8250);
}

}  // namespace
}  // namespace stallora::shop::testing
