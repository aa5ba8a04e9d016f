// The Zarvik edition's level selection as a player meets it: four levels on one page drawn in
// the background, level 2's score gate with its button disabled, level 3 bought for 4000 credits
// and backed up by the Zarvik variant of the sync (level_select_test.cpp checks the order of the
// saves for both selections), the signing level leading to its own tutorial page, and no page
// record, banner or store.
#include "common/screen_fixture.h"
#include "platform/audio/recording_audio.h"
#include "scenes/menus/zarvik_level_select.h"
#include "scenes/shop/credit_pack_picker.h"

namespace stallora::menus {
namespace {

// Runs each test as the Zarvik edition with the store closed and ads off. These are global
// settings, so they are made after the base SetUp, where nothing it does can overwrite them.
class ZarvikLevelSelectTest : public stallora::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game::setZarvikEdition(true);
        game::globals().store_open = false;
        game::globals().have_ads = false;
    }
    void TearDown() override {
        // The base class is torn down while the edition is still set; the flag is cleared
        // afterwards so that later tests in the same process do not run as Zarvik.
        ScreenTest::TearDown();
        game::setZarvikEdition(false);
    }
    std::string label(const std::string& id) {
        auto* b = button(id);
        return b ? b->label() : "<none>";
    }
    // Reads the settings file, not the globals, so a check through it proves that the credits were
    // saved.
    long long savedCredits() { return game::recordInt(saved(game::kSettingsFile), "point"); }
    // The level selection must already be the current scene. The tap usually leaves it, so a
    // caller enters it again before the next play.
    void play(const std::string& id, const std::string& scene, int level) {
        tapOn(id);
        EXPECT_EQ(rt.scenes.currentName(), scene) << id;
        EXPECT_EQ(game::globals().level, level) << id;
    }
};

TEST_F(ZarvikLevelSelectTest, FourLevelsOnOnePageOverTheBackgroundOfTheLanguage) {
    struct Case {
        const char* lang;
        const char* background;
        std::vector<std::string> labels;
        const char* title;
    };
    // The labels stand in the order level1, level2, level3, level6: the fourth button's id is
    // level6, not level4. "en" and "zhtw" share a background, and only "zhcn" has its own.
    const std::vector<Case> cases{
        {"en", "images/zkbg_level.png", {"Play Now", "Score >5000", "Unlock 4000 Cr", "Play Now"}, "Level Selection"},
        {"zhtw", "images/zkbg_level.png", {"開 始", "總得分 >5000", "開 啟 4000 金 幣", "開 始"}, "場景選擇"},
        {"zhcn", "images/zkbg_level_zhcn.png", {"开 始", "总得分 >5000", "开 启 4000 金 币", "开 始"}, "场景选择"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        setLanguage(c.lang);
        enter(kZarvikLevelSelectScene);
        // The cast gives null both when the object is absent and when it is not an image, so the
        // assertion covers both before the file is read.
        auto* background = dynamic_cast<platform::Image*>(find("background"));
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->file, c.background);
        EXPECT_EQ(text("title"), c.title);
        EXPECT_EQ((std::vector<std::string>{label("level1"), label("level2"), label("level3"), label("level6")}),
                  c.labels);
        // Only these four: no pages, no pictures, no info lines.
        for (const char* absent : {"level4", "nextPage", "picture1", "info"}) EXPECT_EQ(find(absent), nullptr) << absent;
        // Leaves the selection so that the next case enters it afresh with its own language.
        enter("mainmenu");
    }
    // Even after three visits no page file may exist.
    EXPECT_FALSE(game::loadTable(game::kLevelPageFile).has_value());
}

// The gate is a strict comparison: a total of 5000 keeps level 2 disabled, 5001 opens it.
TEST_F(ZarvikLevelSelectTest, LevelTwoStaysDisabledUntilTheTotalPasses5000) {
    struct Case {
        long long totalScore;
        bool enabled;
        const char* label;
    };
    for (Case c : {Case{5000, false, "Score >5000"}, Case{5001, true, "Play Now"}}) {
        SCOPED_TRACE(c.totalScore);
        setSettings(0, c.totalScore);
        enter(kZarvikLevelSelectScene);
        EXPECT_EQ(button("level2")->enabled, c.enabled);
        EXPECT_EQ(label("level2"), c.label);
        // The tap is made in both cases, because a disabled button must also ignore touches and
        // not merely look closed.
        tapOn("level2");
        EXPECT_EQ(rt.scenes.currentName(), c.enabled ? "tutorial" : kZarvikLevelSelectScene);
        if (c.enabled) {
            EXPECT_EQ(game::globals().level, 2);
        }
    }
}

TEST_F(ZarvikLevelSelectTest, LevelOneAndTheSigningLevelAreAlwaysOpen) {
    // Starts from a level that neither button sets, so the 1 checked below must come from the tap.
    game::globals().level = 9;
    enter(kZarvikLevelSelectScene);
    play("level1", "tutorial", 1);
    enter(kZarvikLevelSelectScene);
    play("level6", "tutorial_sign", 6);
}

// The price check accepts equality: 4000 - 4000 leaves 0 and the level is unlocked.
TEST_F(ZarvikLevelSelectTest, LevelThreeIsBoughtWithExactly4000CreditsLeavingNone) {
    setSettings(4000, 0);
    enter(kZarvikLevelSelectScene);
    EXPECT_EQ(text("creditsLine"), "Credits: 4000");
    tapOn("level3");
    // Bought, not started: the next touch starts it.
    EXPECT_EQ(rt.scenes.currentName(), kZarvikLevelSelectScene);
    EXPECT_EQ(label("level3"), "Play Now");
    EXPECT_EQ(text("creditsLine"), "Credits: 0");
    EXPECT_EQ(savedCredits(), 0);
    EXPECT_TRUE(game::recordBool(saved(game::kStoreFile), "level3"));
    // The tap sound must be the last entry, so the purchase may not play another sound after it.
    EXPECT_EQ(rt.recordedAudio()->entries().back().file, "sound/tapsound.mp3");
    play("level3", "tutorial", 3);
}

// One credit short of the price. The tap must leave no trace: no scene change, store, alert, ad or
// saved change.
TEST_F(ZarvikLevelSelectTest, TooFewCreditsForLevelThreeDoNothingAtAll) {
    setSettings(3999, 0);
    enter(kZarvikLevelSelectScene);
    // Comparing the whole records as text catches a change to any field, not just to the credits
    // or level 3.
    std::string before = saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump();
    tapOn("level3");
    // Gives a delayed reaction time to appear before the checks.
    rt.advance(300);
    EXPECT_EQ(rt.scenes.currentName(), kZarvikLevelSelectScene);
    EXPECT_EQ(label("level3"), "Unlock 4000 Cr");
    EXPECT_EQ(find(shop::kCreditPackPickerName), nullptr);  // the store is closed in this edition
    EXPECT_EQ(saved(game::kSettingsFile).dump() + saved(game::kStoreFile).dump(), before);
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(platform::services::ads().showing());
}

TEST_F(ZarvikLevelSelectTest, CloseGoesToTheMainMenu) {
    enter(kZarvikLevelSelectScene);
    tapOn("close");
    EXPECT_EQ(rt.scenes.currentName(), "mainmenu");
}

// The unlock is saved locally first, 4500 - 4000 = 500, and then reaches the profile on the
// service.
TEST_F(ZarvikLevelSelectTest, AnUnlockIsBackedUpByTheZarvikVariantOfTheSync) {
    stallora::testing::LocalCloud service;
    // Must come before the account is made and the purchase tapped, so that the game's requests go
    // to the local service.
    service.pointGameAtIt();
    std::string userId = service.newAccount(rt, 300, 100, 900);
    setSettings(4500, 300, userId);
    enter(kZarvikLevelSelectScene);
    tapOn("level3");
    EXPECT_EQ(savedCredits(), 500);
    // The 900 is given to the account but not to the local settings, so finding it there shows
    // that the service's answer has been stored. An idle network alone would not prove that.
    ASSERT_TRUE(stallora::testing::pollGameUntil(rt, [&] {
        return stallora::testing::gameNetworkIdle() && game::recordInt(saved(game::kSettingsFile), "highScore") == 900;
    }));
    nlohmann::json profile = service.profile(rt, userId);
    // The profile holds these numbers as strings. With a string default, value() would throw if
    // the field were a JSON number.
    EXPECT_EQ(profile.value("level3", ""), "1") << profile.dump();
    EXPECT_EQ(profile.value("points", ""), "500") << profile.dump();
}

}  // namespace
}  // namespace stallora::menus
