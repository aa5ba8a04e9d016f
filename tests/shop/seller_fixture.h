// A selling screen stood in by a plain scene with a credits line and a StoreSeller, over real
// files in a temporary documents folder and the store stand-in answered by the test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/edition.h"
#include "game/globals.h"
#include "game/records.h"
#include "game/store_products.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/busy_indicator.h"
#include "platform/controls/button.h"
#include "platform/controls/picker_wheel.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/store.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/shop/credit_pack_picker.h"
#include "scenes/shop/store_seller.h"
#include "storage/temp_folder.h"
#include "common/fresh_phone.h"
#include "common/stage_queries.h"

namespace stallora::shop::testing {

struct SellerScene : platform::Scene {
    static inline std::string lang = "en";
    static inline std::string creditsWord = "Credits";
    static inline std::shared_ptr<StoreSeller> seller;
    void build(platform::Group& view) override {
        auto records = cloud::loadSyncRecords();
        auto line = platform::newText(view, creditsLineText(creditsWord, game::recordInt(records->settings, "point")));
        line->name = "creditsLine";
        seller = std::make_shared<StoreSeller>(SellingScreen{records, lang, creditsWord, line, {}});
        seller->setUpStore();
    }
};
struct OtherScene : platform::Scene {
    void build(platform::Group&) override {}
};

class SellerTest : public ::testing::Test, protected ::stallora::testing::StageQueries {
protected:
    void SetUp() override {
        ::stallora::testing::freshPhone(docs.path());
        ::stallora::testing::scriptedAppleStore();
        SellerScene::lang = "en";
        SellerScene::creditsWord = "Credits";
        rt.scenes.add<SellerScene>("seller");
        rt.scenes.add<OtherScene>("other");
    }
    void TearDown() override {
        // Being static, the pointer would otherwise keep this test's seller alive into the next
        // test.
        SellerScene::seller.reset();
        platform::services::store() = platform::services::Store();
    }

    // The credits go to the settings file before the scene change because build reads them once,
    // when it loads the records. The other settings keep their loaded values. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    void enter(long long credits = 0) {
        game::Record settings = game::loadSettings();
        settings["point"] = credits;
        ASSERT_TRUE(game::saveTable(settings, game::kSettingsFile));
        rt.scenes.gotoScene("seller");
        rt.advance(0);
    }
    // Opens the picker, turns the wheel to a row (from 1) and presses OK once it shows.
    void choose(std::size_t row) {
        // Needs enter() first, since build makes the seller used here.
        SellerScene::seller->openPicker(*rt.scenes.view());
        rt.advance(250);
        auto* wheel = dynamic_cast<platform::controls::PickerWheel*>(rt.stage().find(kCreditPackWheelId));
        ASSERT_NE(wheel, nullptr);
        wheel->turnTo(row);
        tapOn(kCreditPackOkId);
    }
    std::string creditsLine() { return text("creditsLine"); }
    // Loads the file again instead of asking the scene's records, so it tells what was really
    // saved. A table that can't be loaded counts as an empty record.
    long long savedCredits() { return game::recordInt(game::loadTable(game::kSettingsFile).value_or(game::Record()), "point"); }
    std::vector<platform::alert::OpenAlert> alerts() { return platform::alert::openAlerts(); }
    platform::services::Store& store() { return platform::services::store(); }

    platform::Runtime& stageRuntime() override { return rt; }

    ::stallora::testing::TempFolder docs;
    // Declared after docs, so it is destroyed first, while the folder still exists.
    platform::Runtime rt{{.device = "iphone"}};
};

}  // namespace stallora::shop::testing
