/*
 * Launches the game on several simulated devices and in both editions, and checks the state that
 * start-up leaves in the globals, the ads and the store. The tests on FrameTest call launch()
 * first and then read that shared state, often launching again to see it change; the plain tests
 * call the font and screen size rules directly, with no game running. The store tests also depend
 * on order: the store is initialised, the products are requested, and the answer is printed only
 * once the loop has advanced.
 */
#include <gtest/gtest.h>

#include "game/ad_banner.h"
#include "game/font_rule.h"
#include "game/globals.h"
#include "game/store_products.h"
#include "cloud/cloud_client.h"
#include "frame_fixture.h"
#include "platform/services/ads.h"
#include "platform/services/store.h"

namespace stallora::app {
namespace {

TEST_F(FrameTest, TheEditionSetsStoreAndAdsAndTheFirstSceneIsSplash) {
    struct Case {
        bool zarvik;
        bool storeOpen, haveAds;
    } cases[] = {{false, true, true}, {true, false, false}};
    // The standard edition goes first, so the second launch must also turn off what the first
    // turned on: the open store, the ads flag and the initialised ad service.
    for (const auto& c : cases) {
        launch("android-16x9", c.zarvik);
        SCOPED_TRACE(c.zarvik ? "zarvik" : "standard");
        EXPECT_EQ(game::globals().zarvik, c.zarvik);
        EXPECT_EQ(game::zarvik(), c.zarvik);
        EXPECT_EQ(game::globals().store_open, c.storeOpen);
        EXPECT_EQ(game::globals().have_ads, c.haveAds);
        EXPECT_EQ(platform::services::ads().initialised(), c.haveAds);
        EXPECT_EQ(game::showAd("banner"), c.haveAds);
        EXPECT_EQ(rt().scenes.currentName(), "splash");
        // The rest of the start values, the same in both editions.
        EXPECT_TRUE(game::globals().sound);
        EXPECT_FALSE(game::globals().testApp);
        EXPECT_FALSE(game::globals().debug_store);
        EXPECT_EQ(game::globals().level, 1);
        // No score at all, which is different from a score of 0.
        EXPECT_FALSE(game::globals().score.has_value());
        EXPECT_EQ(game::globals().adNetwork, "admob");
        EXPECT_DOUBLE_EQ(game::globals().fontSize, 22);
        // The two keys use different letters, so swapping them would fail here.
        EXPECT_EQ(game::globals().NIMBRA_Access_Key, std::string(40, 'a'));
        EXPECT_EQ(game::globals().NIMBRA_Secret_Key, std::string(40, 'b'));
        EXPECT_EQ(cloud::cloud().addressRefusal(), "");
    }
}

TEST_F(FrameTest, ThePlatformChoosesAdIdStoreAndProductList) {
    struct Case {
        const char* device;
        bool isAndroid;
        const char* appID;
        const char* store;
        std::size_t products;
    } cases[] = {
        {"iphone", false, "iphone15chars12", "apple", 8},
        {"android-16x9", true, "android15chars1", "google", 11},
        {"simulator", false, "iphone15chars12", "", 0},  // the desktop simulator offers no store
    };
    // The simulator shares the iPhone's appID and is not Android either, yet its store name is
    // empty and its list has no products. The store therefore can't be derived from isAndroid
    // alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        launch(c.device);
        EXPECT_EQ(game::globals().isAndroid, c.isAndroid);
        EXPECT_EQ(game::globals().appID, c.appID);
        EXPECT_EQ(platform::services::store().platformStore(), c.store);
        ASSERT_EQ(game::productList().size(), c.products);
    }
    // Asked for by store name, since the last launch was the simulator, whose own list is empty.
    auto google = game::productListFor("google");
    EXPECT_EQ(google.front(), "com.kestranehk.rilva.stallora.credit8000");
    EXPECT_EQ(google[7], "com.kestranehk.rilva.stallora.credit1000000");
    // Indices 0 to 7 are the credit packs and 8 to 10 the test products, which makes the 11
    // expected for Android above.
    EXPECT_EQ(std::vector<std::string>(google.begin() + 8, google.end()),
              (std::vector<std::string>{"android.test.purchased", "android.test.canceled",
                                        "android.test.item_unavailable"}));
    // Apple gets the same eight packs in the same order, without the test products.
    EXPECT_EQ(game::productListFor("apple"), std::vector<std::string>(google.begin(), google.begin() + 8));
}

// The versions have to be compared as numbers: "10.0" and "13.2" count as newer than 3.2, though
// their first character is lower than '3'. A missing minor number, as in "3", or an empty version
// counts as old. The simulator flag overrides the version, so 2.3.7 gives Helvetica on a phone and
// the custom fonts on the simulator.
TEST(FontRule, OldPhoneSystemsGetHelveticaExceptThreeTwoAndTheSimulator) {
    struct Case {
        const char* version;
        bool simulator;
        bool custom;
    } cases[] = {
        {"3.2.1", false, true}, {"2.3.7", false, false}, {"4.4.2", false, true}, {"10.0", false, true},
        {"2.3.7", true, true},  {"3.1.3", false, false}, {"3.2", false, true},   {"", false, false},
        {"3", false, false},    {"13.2", false, true},
    };
    for (const auto& c : cases) {
        platform::DeviceProfile device;
        device.platformVersion = c.version;
        device.simulator = c.simulator;
        game::FontChoice fonts = game::fontRule(device);
        SCOPED_TRACE(std::string(c.version) + (c.simulator ? " simulator" : ""));
        EXPECT_EQ(fonts.numberFontName, c.custom ? "JotiOne-Regular" : "Helvetica");
        EXPECT_EQ(fonts.textFontName, c.custom ? "PermanentMarker" : "Helvetica");
        EXPECT_DOUBLE_EQ(fonts.fontSize, 22);
    }
}

// The newer device comes last, to show that the custom fonts return after two launches that chose
// Helvetica.
TEST_F(FrameTest, StartUpAppliesTheFontRuleOfTheDevice) {
    launch("android-old");  // Android 2.3.7
    EXPECT_EQ(game::globals().numberFontName, "Helvetica");
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
    launch("iphone-old");  // iPhone OS 3.1.3
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
    launch("android-16x9");
    EXPECT_EQ(game::globals().numberFontName, "JotiOne-Regular");
    EXPECT_EQ(game::globals().textFontName, "PermanentMarker");
}

// The ratio is the long side over the short one, and the bounds are exclusive: 1700/1000 is
// exactly 1.7 and gets 533, while 1.72 gets 546. A 0x0 screen has no ratio and must still end at
// 512, the same width as 1.66.
TEST(ContentArea, RatiosExactlyOnABoundFallToTheNextRule) {
    struct Case {
        int w, h;
        double width;
    } cases[] = {{1000, 1720, 546}, {1000, 1700, 533}, {1000, 1660, 512}, {0, 0, 512}};
    for (const auto& c : cases) {
        auto area = platform::contentAreaFor("Galaxy", c.w, c.h);
        EXPECT_DOUBLE_EQ(area.width, c.width) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(area.height, 320);
    }
}

// Sound starts switched on, so turning it off first makes both calls a real change. The flag and
// the volume must move together.
TEST_F(FrameTest, SoundFlagDrivesTheMasterVolume) {
    launch();
    game::setSound(false);
    EXPECT_FALSE(game::globals().sound);
    EXPECT_DOUBLE_EQ(rt().audio().volume(), 0);
    game::setSound(true);
    EXPECT_DOUBLE_EQ(rt().audio().volume(), 1);
}

TEST_F(FrameTest, ProductCallbackListsValidThenInvalidProducts) {
    launch("android-16x9");
    auto& store = platform::services::store();
    game::setupStore();  // not initialised by a selling screen yet: nothing happens
    // Gives a late answer time to arrive, so that its absence means something.
    rt().advance(50);
    EXPECT_FALSE(hasLineStarting("Valid Products:"));

    store.init("google");
    game::setupStore();
    EXPECT_FALSE(hasLineStarting("Valid Products:"));  // the answer comes from the loop
    // Emptied so that the positions checked below count from the first line of the answer.
    lines_.clear();
    rt().advance(20);
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.front(), "Valid Products: 9");
    std::vector<std::string> first(lines_.begin() + 1, lines_.begin() + 5);
    EXPECT_EQ(first, (std::vector<std::string>{"8000 Credits", "8000 credits for Stallora", "USD 3.99",
                                               "com.kestranehk.rilva.stallora.credit8000"}));
    std::vector<std::string> tail(lines_.end() - 3, lines_.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Invalid Products: 2", "android.test.canceled",
                                              "android.test.item_unavailable"}));
    // One count line, 9 products of 4 lines, then the invalid count with its two ids: 1 + 36 + 3 =
    // 40. The 9 and the 2 together are the 11 products of the Google list.
    EXPECT_EQ(lines_.size(), 1u + 9 * 4 + 3);
}

TEST_F(FrameTest, AStoreOfAnotherKindStaysInactive) {
    launch("iphone");
    auto& store = platform::services::store();
    // The iPhone's store is "apple", so this name doesn't match and the store stays inactive;
    // setupStore() then prints no products even after the loop has run. The refusal isn't final,
    // as a later init() with the right name activates it.
    store.init("google");
    EXPECT_FALSE(store.isActive());
    game::setupStore();
    rt().advance(50);
    EXPECT_FALSE(hasLineStarting("Valid Products:"));
    store.init("apple");
    EXPECT_TRUE(store.isActive());
}

}  // namespace
}  // namespace stallora::app
