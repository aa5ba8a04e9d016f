// The level selection as a player meets it: pages kept across visits, level 2's score gate,
// unlocking with credits (saved before the sync, relabelling only its slot), the credit-pack
// picker when short, and the sync after spending against the local cloud service.
#include "common/screen_fixture.h"
#include "platform/audio/recording_audio.h"
#include "platform/controls/picker_wheel.h"
#include "game/ad_banner.h"
#include "platform/services/ads.h"
#include "scenes/menus/level_select.h"
#include "scenes/menus/zarvik_level_select_table.h"
#include "scenes/shop/credit_pack_picker.h"

namespace stallora::menus {
namespace {

// Plays the level selection through touches and then compares the slots, the texts and the saved
// records. A test writes its settings, store and page records first and enters the scene after,
// because the screen is built from them. One test changes the records behind a built screen on
// purpose, to see that an unlock works on the newer figures. Purchases, ads and the cloud service
// are local doubles that the tests answer or poll themselves.
class LevelSelectTest : public stallora::testing::ScreenTest {
protected:
    void setPage(long long page) { writeRecord(game::kLevelPageFile, {{"currentPage", page}}); }
    LevelSelect* screen() { return dynamic_cast<LevelSelect*>(rt.scenes.current()); }
    std::string slotLabel(const char* slot) {
        auto* b = dynamic_cast<platform::controls::Button*>(find(slot));
        return b ? b->label() : "<none>";
    }
    std::vector<std::string> labels() { return {slotLabel("slotLeft"), slotLabel("slotCentre"), slotLabel("slotRight")}; }
    // A slot keeps its name from page to page while its id changes to the level it shows. The
    // level screen must be showing, since each slot is used as soon as it is found.
    std::vector<std::string> levelIds() {
        std::vector<std::string> ids;
        for (const char* slot : {"slotLeft", "slotCentre", "slotRight"}) ids.push_back(find(slot)->id);
        return ids;
    }
    long long savedCredits() { return game::recordInt(saved(game::kSettingsFile), "point"); }
};

TEST_F(LevelSelectTest, ShowsTheSavedPageAndTheNextPageButtonGoesRoundAndSaves) {
    setPage(4);
    enter(kLevelSelectScene);
    // Twelve levels in threes, with level 6 left out, put 11, 12 and 13 on page 4, the last one.
    // The next tap therefore has to go round to page 1.
    EXPECT_EQ(levelIds(), (std::vector<std::string>{"level11", "level12", "level13"}));
    EXPECT_NE(find("picture13"), nullptr);
    tapOn("nextPage");
    EXPECT_EQ(screen()->page(), 1);
    EXPECT_EQ(saved(game::kLevelPageFile), (game::Record{{"currentPage", 1}}));
    EXPECT_EQ(levelIds(), (std::vector<std::string>{"level1", "level2", "level3"}));
    // The old page's pictures are gone; the new page's are there.
    EXPECT_EQ(find("picture13"), nullptr);
    EXPECT_NE(find("picture1"), nullptr);
    EXPECT_EQ(text("info"), "Time: 90s");
    // Every page change is saved at once, and the next visit opens where the player left.
    tapOn("nextPage");
    EXPECT_EQ(saved(game::kLevelPageFile), (game::Record{{"currentPage", 2}}));
    enter("mainmenu");
    enter(kLevelSelectScene);
    EXPECT_EQ(levelIds(), (std::vector<std::string>{"level4", "level5", "level7"}));
    // The signing level is on no page.
    for (int i = 0; i < 4; ++i) {
        // The loop starts on page 2, so its four rounds look at pages 2, 3, 4 and 1.
        for (const auto& id : levelIds()) EXPECT_NE(id, "level6");
        EXPECT_EQ(find("picture6"), nullptr);
        tapOn("nextPage");
    }
    auto& sounds = rt.recordedAudio()->entries();
    EXPECT_EQ(sounds.back().file, "sound/tapsound.mp3");
}

TEST_F(LevelSelectTest, ADamagedPageRecordShowsTheFirstPage) {
    setPage(9);
    enter(kLevelSelectScene);
    // There are four pages. A 9 falls back to the first page and is not cut down to the last.
    EXPECT_EQ(screen()->page(), 1);
    EXPECT_EQ(levelIds()[0], "level1");
}

TEST_F(LevelSelectTest, LevelTwoOpensOnlyAboveATotalOf5000) {
    struct Case {
        long long totalScore;
        const char* label;
        bool plays;
    };
    for (Case c : {Case{5000, "Score >5000", false}, Case{5001, "Play Now", true}}) {
        // Credits come first, then the total score. Zero credits show that level 2 opens by score
        // alone.
        setSettings(0, c.totalScore);
        setPage(1);
        enter(kLevelSelectScene);
        EXPECT_EQ(slotLabel("slotCentre"), c.label) << c.totalScore;
        EXPECT_EQ(text("totalLine"), "Total Score: " + std::to_string(c.totalScore));
        tapOn("level2");
        // Gives a requested scene change its turn; the current scene's name is only meaningful
        // after it.
        rt.advance(0);
        EXPECT_EQ(rt.scenes.currentName(), c.plays ? "tutorial" : kLevelSelectScene) << c.totalScore;
        if (c.plays) {
            EXPECT_EQ(game::globals().level, 2);
        }
    }
}

TEST_F(LevelSelectTest, LevelOneAndBoughtLevelsPlayFromPictureOrSlot) {
    own({"level9"});
    setPage(1);
    enter(kLevelSelectScene);
    tapOn("picture1");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "tutorial");
    EXPECT_EQ(game::globals().level, 1);
    setPage(3);
    enter(kLevelSelectScene);
    // Level 9 sits in the middle of page 3, so only the centre slot offers to play while its
    // neighbours keep their prices.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Unlock 10000 Cr", "Play Now", "Unlock 25000 Cr"}));
    tapOn("level9");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "tutorial");
    EXPECT_EQ(game::globals().level, 9);
}

TEST_F(LevelSelectTest, UnlockingWithTheExactPriceRelabelsOnlyItsSlotAndLeavesZero) {
    setLanguage("zhtw");
    // Exactly the price of level 5, so 6000 - 6000 leaves 0. A check for "more than the price"
    // would refuse this purchase.
    setSettings(6000, 0);
    setPage(2);
    enter(kLevelSelectScene);
    EXPECT_EQ(labels(), (std::vector<std::string>{"開 啟 4000 金 幣", "開 啟 6000 金 幣", "開 啟 8000 金 幣"}));
    EXPECT_EQ(text("creditsLine"), "金 幣: 6000");
    // The picture buys just as the button below it does; the later tap on "level5" goes through
    // the button.
    tapOn("picture5");
    // Bought, not started: the next touch starts it.
    EXPECT_EQ(rt.scenes.currentName(), kLevelSelectScene);
    EXPECT_EQ(labels(), (std::vector<std::string>{"開 啟 4000 金 幣", "開 始", "開 啟 8000 金 幣"}));
    EXPECT_EQ(text("creditsLine"), "金 幣: 0");
    EXPECT_EQ(savedCredits(), 0);
    EXPECT_TRUE(game::recordBool(saved(game::kStoreFile), "level5"));
    EXPECT_EQ(game::globals().numberFontName, "Helvetica");
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
    tapOn("level5");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "tutorial");
    EXPECT_EQ(game::globals().level, 5);
}

TEST_F(LevelSelectTest, TheStoreRecordIsSavedBeforeTheSettingsInBothEditions) {
    struct Case {
        bool zarvik;
        const char* scene;
        long long price;  // of level 3
    };
    for (Case c : {Case{false, kLevelSelectScene, 2000}, Case{true, kZarvikLevelSelectScene, 4000}}) {
        SCOPED_TRACE(c.scene);
        // The edition is set before the records are made and the scene is entered, and level 3
        // costs 2000 in one edition and 4000 in the other.
        game::setZarvikEdition(c.zarvik);
        game::globals().store_open = !c.zarvik;
        setSettings(c.price, 0);
        // The first round leaves level 3 bought. Without a new store record the second round would
        // play the level and write no purchase.
        writeRecord(game::kStoreFile, game::newStoreRecord());
        setPage(1);
        enter(c.scene);
        // The second write of the unlock fails: the first one, the purchases, is on disk already.
        int writes = 0;
        // Each write passes through CreateTemp once, so counting that step counts the writes. From
        // the second CreateTemp on, the hook refuses every step of that write.
        platform::storage::setWriteFailureHook([&](platform::storage::WriteStep step) {
            if (step == platform::storage::WriteStep::CreateTemp) ++writes;
            return writes != 2;
        });
        tapOn("level3");
        platform::storage::setWriteFailureHook(nullptr);
        EXPECT_EQ(writes, 2);
        EXPECT_TRUE(game::recordBool(saved(game::kStoreFile), "level3"));
        // The settings write failed, so the price is still there on disk. A break between the two
        // writes leaves the player with the level and the credits, never without both.
        EXPECT_EQ(savedCredits(), c.price);
        enter("mainmenu");
    }
    // The edition is global and would carry over into the tests that follow.
    game::setZarvikEdition(false);
}

TEST_F(LevelSelectTest, AnUnlockWorksOnTheRecordsAsALateAnswerLeftThem) {
    // Too little for level 3 at 2000. If the touch used the figures the screen was built with, it
    // would be refused.
    setSettings(1000, 0);
    setPage(1);
    enter(kLevelSelectScene);
    // A sync still running from the results screen merges the server's figures after the screen
    // was built.
    game::updateRecord(game::kSettingsFile, [](game::Record& r) {
        r["point"] = 3000;
        r["highScore"] = 700;
    });
    game::updateRecord(game::kStoreFile, [](game::Record& r) { r["rice"] = true; });
    tapOn("level3");
    EXPECT_EQ(slotLabel("slotRight"), "Play Now");
    EXPECT_EQ(text("creditsLine"), "Credits: 1000");
    game::Record settings = saved(game::kSettingsFile);
    // 3000 from the late answer minus 2000. The high score and "rice" below must survive too,
    // which they would not if the unlock wrote back copies taken when the screen was built.
    EXPECT_EQ(game::recordInt(settings, "point"), 1000);
    EXPECT_EQ(game::recordInt(settings, "highScore"), 700);
    EXPECT_TRUE(game::recordBool(saved(game::kStoreFile), "rice"));
    EXPECT_TRUE(game::recordBool(saved(game::kStoreFile), "level3"));
}

TEST_F(LevelSelectTest, TooFewCreditsOpenThePackPickerOnlyWhereTheStoreIsOpen) {
    for (bool storeOpen : {true, false}) {
        game::globals().store_open = storeOpen;
        // One credit short of level 3's price.
        setSettings(1999, 0);
        setPage(1);
        enter(kLevelSelectScene);
        // Both records as text, so that any change made by the refused touch shows up, whichever
        // key it touches.
        std::string before = saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump();
        tapOn("level3");
        EXPECT_EQ(find(shop::kCreditPackPickerName) != nullptr, storeOpen) << storeOpen;
        EXPECT_EQ(slotLabel("slotRight"), "Unlock 2000 Cr");
        EXPECT_EQ(saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump(), before);
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(LevelSelectTest, APackBoughtHereRewritesThisScreensCreditsLine) {
    setSettings(500, 0);
    setPage(1);
    enter(kLevelSelectScene);
    tapOn("level3");
    rt.advance(250);
    tapOn(shop::kCreditPackOkId);  // the 15000 pack the wheel starts on
    EXPECT_EQ(platform::services::store().pendingProduct(), "com.kestranehk.rilva.stallora.credit15000");
    // The purchase stays pending until it is answered here, so the credits are added after this
    // line: 500 + 15000 = 15500.
    platform::services::store().answerPurchase({.outcome = platform::services::PurchaseOutcome::Purchased});
    rt.advance(100);
    EXPECT_EQ(text("creditsLine"), "Credits: 15500");
    EXPECT_EQ(savedCredits(), 15500);
    // Answers the alert the purchase has put up before the screen is touched again.
    platform::alert::answerAlert(1);
    // The credits bought unlock the level on the next touch.
    tapOn("level3");
    EXPECT_EQ(slotLabel("slotRight"), "Play Now");
    EXPECT_EQ(savedCredits(), 13500);
}

// A finger already down when a pack's purchase ends (on the busy shade, as a player waiting
// would hold it) lifts without answering the alert that came up meanwhile; the alert waits for a
// tap of its own, and a level is unlocked only by a tap on it.
TEST_F(LevelSelectTest, AFingerHeldThroughAPurchaseLeavesItsAlertUp) {
    using platform::services::PurchaseOutcome;
    struct Case {
        const char* what;
        platform::services::PurchaseAnswer answer;
        const char* title;
    };
    const Case cases[] = {
        {"bought", {PurchaseOutcome::Purchased}, "Thank you so much!"},
        {"failed", {PurchaseOutcome::Failed, "", "card declined"}, "Transaction Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setSettings(0, 0);
        writeRecord(game::kStoreFile, game::newStoreRecord());
        setPage(4);
        enter(kLevelSelectScene);
        auto buy = [&] {
            tapOn("level13");
            rt.advance(250);
            tapOn(shop::kCreditPackOkId);
            ASSERT_TRUE(platform::services::store().purchasePending());
        };
        // Where the alert's button comes: one purchase answered as the player would.
        buy();
        platform::services::store().answerPurchase(c.answer);
        rt.advance(100);
        ASSERT_EQ(alerts().size(), 1u);
        platform::Point p = find("alertButton1")->contentBounds().centre();
        platform::alert::answerAlert(1);
        rt.advance(0);
        // The same again with the finger down there all along.
        long long credits = savedCredits();
        buy();
        rt.touchBegin(p.x, p.y);
        platform::services::store().answerPurchase(c.answer);
        rt.advance(100);
        rt.touchEnd(p.x, p.y);
        rt.advance(0);
        ASSERT_EQ(alerts().size(), 1u) << "the alert is still up";
        EXPECT_EQ(alerts()[0].title, c.title);
        EXPECT_EQ(slotLabel("slotLeft"), "Unlock 35000 Cr");
        tapOn("alertButton1");
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(savedCredits(), credits + (c.answer.outcome == PurchaseOutcome::Purchased ? 15000 : 0));
        EXPECT_EQ(rt.scenes.currentName(), kLevelSelectScene);
    }
}

TEST_F(LevelSelectTest, AnUnlockWithoutNetworkSurvivesARestart) {
    setSettings(4000, 0, "someone-with-an-account");
    setPage(2);
    enter(kLevelSelectScene);
    tapOn("level4");
    EXPECT_TRUE(stallora::testing::gameNetworkIdle()) << "no network: the sync asked for nothing";
    // A new run of the game reads the same folder afresh.
    game::forgetHeldRecords();
    {
        // A second runtime that shares nothing with the first but the folder. The page record was
        // kept as well, which is why its left slot is level 4.
        platform::Runtime restarted({.device = "iphone"});
        app::registerScenes(restarted.scenes);
        restarted.scenes.gotoScene(kLevelSelectScene);
        restarted.advance(0);
        auto* slot = dynamic_cast<platform::controls::Button*>(restarted.stage().find("slotLeft"));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->id, "level4");
        EXPECT_EQ(slot->label(), "Play Now");
        auto* credits = dynamic_cast<platform::Text*>(restarted.stage().find("creditsLine"));
        EXPECT_EQ(credits->text(), "Credits: 0");
    }
}

TEST_F(LevelSelectTest, CloseGoesToTheMainMenuAndAdsShowWhenEnabled) {
    game::globals().have_ads = true;
    // The id and the ads flag must both be in place before initAds runs.
    game::globals().appID = "ca-app-pub-0001";  // 15 characters, as the network wants
    game::initAds();
    enter(kLevelSelectScene);
    EXPECT_TRUE(platform::services::ads().showing());
    tapOn("close");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "mainmenu");
}

TEST_F(LevelSelectTest, AnUnlockIsBackedUpByTheSyncAfterSpending) {
    stallora::testing::LocalCloud service;
    service.pointGameAtIt();
    std::string userId = service.newAccount(rt, 300, 100, 900);
    // The same total of 300 as the account has on the service, so neither side's progress is ahead
    // of the other's.
    setSettings(8000, 300, userId);
    setPage(2);
    enter(kLevelSelectScene);
    tapOn("level7");
    EXPECT_EQ(savedCredits(), 0);
    // An idle network alone could also mean that the sync has not begun. The service's high score
    // of 900 in the local record proves that its answer was merged.
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] {
        return stallora::testing::gameNetworkIdle() && game::recordInt(saved(game::kSettingsFile), "highScore") == 900;
    }));
    // Equal totals: the local credits stay; the high score comes from the service.
    EXPECT_EQ(savedCredits(), 0);
    nlohmann::json profile = service.profile(rt, userId);
    // The service keeps its values as strings. A missing key reads as "" and fails here, so it
    // cannot pass for a 0.
    EXPECT_EQ(profile.value("level7", ""), "1") << profile.dump();
    EXPECT_EQ(profile.value("points", ""), "0") << profile.dump();
}

}  // namespace
}  // namespace stallora::menus
