// The store stand-in's purchase side: purchases answered by the script (or before they are
// asked), the listener of the last set-up hearing the transaction on the loop, finishing, and the
// driver's "store" action with its words.
#include <gtest/gtest.h>

#include "platform/automation/driver.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/store.h"
#include "platform/services/store_action.h"
#include "platform/controls/text_field.h"
#include "platform/services/store_dialog.h"

namespace stallora::platform::services {
namespace {

// Runs each test against a scripted "apple" store with one product in stock. The object behind
// store() is shared and outlives the fixture, while its listener captures the fixture, so TearDown
// replaces the store before heard and rt are destroyed.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, since it would wipe the settings below. The store named to init
        // has to match the platform store set here, or the store stays inactive.
        store() = Store();
        store().setPlatformStore("apple");
        store().setForm(StoreForm::Scripted);
        store().stock({{"8000 Credits", "8000 credits", "USD 3.99", "pack8000"}});
        store().init("apple", [this](const StoreTransaction& t) { heard.push_back(t); });
    }
    void TearDown() override { store() = Store(); }

    // Runs one script line through the driver's store action.
    std::string scripted(const std::string& line) {
        // The leading 0 makes the line due at once, so a single runDue plays it. Loading and
        // running report through the same string, and an empty result means both accepted the
        // line.
        automation::Driver driver(rt);
        addStoreAction(driver.actions);
        std::string error;
        if (!driver.loadText("0 store " + line + "\n", "t.script", error)) return error;
        driver.runDue(error);
        return error;
    }

    Runtime rt{{.device = "iphone"}};
    std::vector<StoreTransaction> heard;
};

// Each case is one full round: purchase, answer, delivery by advance, finish.
TEST_F(StoreTest, ScriptedAnswersBecomeTransactionsOnTheLoop) {
    struct Case {
        const char* line;
        const char* state;
        const char* product;
        const char* errorText;
    };
    // A product after "purchased" overrides the one asked for, as pack15000 does. After "failed"
    // the rest of the line is the error text, with its double space kept.
    const Case cases[] = {
        {"purchased", "purchased", "pack8000", ""},
        {"purchased pack15000", "purchased", "pack15000", ""},
        {"restored", "restored", "pack8000", ""},
        {"cancelled", "cancelled", "pack8000", ""},
        {"failed", "failed", "pack8000", ""},
        {"failed the card was  declined", "failed", "pack8000", "the card was  declined"},
    };
    for (const Case& c : cases) {
        heard.clear();
        store().purchase({"pack8000"});
        EXPECT_TRUE(store().purchasePending());
        EXPECT_EQ(scripted(c.line), "") << c.line;
        EXPECT_FALSE(store().purchasePending());
        EXPECT_TRUE(heard.empty()) << "transactions arrive from the loop, not inside the answer";
        rt.advance(0);
        ASSERT_EQ(heard.size(), 1u) << c.line;
        EXPECT_EQ(heard[0].state, c.state) << c.line;
        EXPECT_EQ(heard[0].productIdentifier, c.product) << c.line;
        EXPECT_EQ(heard[0].errorString, c.errorText) << c.line;
        EXPECT_FALSE(heard[0].identifier.empty());
        // Compares two truth values, so it checks both directions: "restored" needs an original
        // identifier (false equals false), and the other states need it empty (true equals true).
        // The next line does the same for errorType and "failed".
        EXPECT_EQ(heard[0].originalIdentifier.empty(), std::string(c.state) != "restored") << c.line;
        EXPECT_EQ(heard[0].errorType.empty(), std::string(c.state) != "failed") << c.line;
        // Without this the transactions would pile up and the check after the loop would fail,
        // since cancelled and failed ones also wait to be finished.
        store().finishTransaction(heard[0]);
    }
    EXPECT_TRUE(store().unfinished().empty());
}

// One line for each kind of mistake: an unknown word, a word too many after "cancelled", and two
// products.
TEST_F(StoreTest, BadScriptWordsAreRefused) {
    for (const char* line : {"bought", "cancelled now", "purchased a b"})
        EXPECT_NE(scripted(line), "") << line;
    EXPECT_FALSE(store().purchasePending());
}

TEST_F(StoreTest, AnAnswerBeforeThePurchaseWaitsForIt) {
    EXPECT_EQ(scripted("failed no money"), "");
    // Shows that an early answer alone makes no transaction, even when the loop runs.
    rt.advance(0);
    EXPECT_TRUE(heard.empty());
    store().purchase({"pack8000"});
    rt.advance(0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, "failed");
    EXPECT_EQ(heard[0].errorString, "no money");
}

// A purchase that waits on the script says which line answers it; one already answered, or one
// the desktop's dialog asks, says nothing.
TEST_F(StoreTest, APurchaseThatWaitsOnTheScriptSaysWhichLineAnswersIt) {
    std::vector<std::string> said;
    setConsoleSink([&](const std::string& line) { said.push_back(line); });
    store().purchase({"pack8000"});
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Store: the purchase of pack8000 waits for the script's answer, a line \"<ms> store purchased\" "
                        "(or restored, cancelled, failed); a line \"0 form store desktop\" shows the test store's "
                        "dialog instead"}));
    // Answers the first purchase, so that the "cancelled" below is kept for the next purchase
    // instead of being used up by this one.
    EXPECT_EQ(scripted("purchased"), "");
    said.clear();
    EXPECT_EQ(scripted("cancelled"), "");
    store().purchase({"pack8000"});
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(said.empty()) << said.front();
    store().setForm(StoreForm::Desktop);
    store().purchase({"pack8000"});
    // The sink writes to the local vector said, so it has to be removed before the test returns.
    setConsoleSink(nullptr);
    EXPECT_TRUE(said.empty()) << said.front();
}

TEST_F(StoreTest, TheListenerOfTheLastSetUpHearsIt) {
    std::vector<std::string> second;
    store().purchase({"pack8000"});
    store().answerPurchase({.outcome = PurchaseOutcome::Purchased});
    // A screen built after the purchase was answered, before the event arrives, hears it.
    store().init("apple", [&](const StoreTransaction& t) { second.push_back(t.state); });
    // The listener is chosen at delivery, not when the purchase is answered, so the replaced one
    // hears nothing.
    rt.advance(0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(second, std::vector<std::string>{"purchased"});
}

TEST_F(StoreTest, UnfinishedTransactionsAreKeptUntilFinished) {
    // Each answer settles one product, in the order asked: pack8000 is purchased, then pack15000
    // is cancelled.
    store().purchase({"pack8000", "pack15000"});
    store().answerPurchase({.outcome = PurchaseOutcome::Purchased});
    store().answerPurchase({.outcome = PurchaseOutcome::Cancelled});
    rt.advance(0);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].productIdentifier, "pack15000");
    // The cancelled transaction counts too: hearing a transaction does not finish it, whatever its
    // state.
    EXPECT_EQ(store().unfinished().size(), 2u);
    store().finishTransaction(heard[0]);
    ASSERT_EQ(store().unfinished().size(), 1u);
    EXPECT_EQ(store().unfinished()[0].identifier, heard[1].identifier);
    EXPECT_EQ(store().calls().back(), "finish " + heard[0].identifier);
}

TEST_F(StoreTest, AStoreOfAnotherKindSellsNothing) {
    // SetUp made "apple" the platform store, so "google" does not match and the purchase below is
    // dropped instead of left pending.
    store().init("google", [this](const StoreTransaction& t) { heard.push_back(t); });
    EXPECT_FALSE(store().isActive());
    EXPECT_FALSE(store().canMakePurchases());
    store().purchase({"pack8000"});
    EXPECT_FALSE(store().purchasePending());
    store().init("apple");
    // Separate from being active: the store still runs, but the person may not buy.
    store().setPurchasesAllowed(false);
    EXPECT_TRUE(store().isActive());
    EXPECT_FALSE(store().canMakePurchases());
}

TEST_F(StoreTest, TheDesktopDialogSaysTestStoreAndHandsOnThePersonsChoice) {
    store().setForm(StoreForm::Desktop);
    store().purchase({"pack8000"});
    Node* dialog = rt.stage().find("storeDialog");
    ASSERT_NE(dialog, nullptr);
    auto* title = dynamic_cast<Group*>(dialog)->find("storeDialogNote");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dynamic_cast<Text*>(title)->text(), "Test store: no money is charged");
    EXPECT_EQ(dynamic_cast<Text*>(rt.stage().find("storeDialogProduct"))->text(), "8000 Credits - USD 3.99");
    // The person clears the error text and presses Fail: a failure without text.
    auto* field = rt.stage().find("storeErrorText");
    ASSERT_NE(field, nullptr);
    Point fail = rt.stage().find("storeFail")->contentBounds().centre();
    // Set before the tap, because the failure takes its text from this field.
    dynamic_cast<controls::TextField*>(field)->setText("");
    // The tap goes in by position, as a person's would, so the button must really lie at that
    // point on the stage.
    rt.tap(fail.x, fail.y);
    rt.advance(16);
    EXPECT_EQ(rt.stage().find("storeDialog"), nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, "failed");
    EXPECT_EQ(heard[0].errorString, "");
    // The next purchase opens a fresh dialog; Buy buys the product asked for.
    store().purchase({"pack8000"});
    // Looked up again because the first dialog and its buttons have left the stage.
    Point buy = rt.stage().find("storeBuy")->contentBounds().centre();
    rt.tap(buy.x, buy.y);
    rt.advance(16);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].state, "purchased");
    EXPECT_EQ(heard[1].productIdentifier, "pack8000");
}

}  // namespace
}  // namespace stallora::platform::services
