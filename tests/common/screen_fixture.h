// A game screen in a headless runtime with every scene of the game registered, over real files
// in a fresh documents folder, the store stand-in answered by the test, and no network unless a
// test starts the local cloud service.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene_list.h"
#include "game/config.h"
#include "game/edition.h"
#include "game/globals.h"
#include "game/records.h"
#include "game/store_products.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/store.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"
#include "common/fresh_phone.h"
#include "common/local_cloud.h"
#include "common/stage_queries.h"
#include "storage/temp_folder.h"

namespace stallora::testing {

class ScreenTest : public ::testing::Test, protected StageQueries {
protected:
    void SetUp() override {
        freshPhone(docs.path());
        noAds();
        scriptedAppleStore();
        pointGameNowhere();
        app::registerScenes(rt.scenes);
    }
    void TearDown() override {
        platform::storage::setWriteFailureHook(nullptr);
        pollGameUntil(rt, gameNetworkIdle);
        platform::services::store() = platform::services::Store();
    }

    void writeRecord(const char* file, const game::Record& record) { ASSERT_TRUE(game::saveTable(record, file)); }
    void setLanguage(const std::string& lang) { writeRecord(game::kLanguageFile, {{"lang", lang}}); }
    // The settings of a new file with these credits and total score.
    void setSettings(long long credits, long long totalScore, const std::string& userId = "") {
        game::Record s = game::newSettingsRecord();
        s["point"] = credits;
        s["totalScore"] = totalScore;
        s["userId"] = userId;
        writeRecord(game::kSettingsFile, s);
    }
    void own(std::initializer_list<const char*> keys) {
        game::Record s = game::loadStore();
        for (const char* k : keys) s[k] = true;
        writeRecord(game::kStoreFile, s);
    }
    game::Record saved(const char* file) { return game::loadTable(file).value_or(game::Record()); }

    void enter(const std::string& scene) {
        rt.scenes.gotoScene(scene);
        rt.advance(0);
        ASSERT_EQ(rt.scenes.currentName(), scene);
    }
    platform::Runtime& stageRuntime() override { return rt; }
    // The tap, then one frame for what it starts.
    void tapOn(const std::string& id) {
        StageQueries::tapOn(id);
        rt.advance(0);
    }
    std::vector<platform::alert::OpenAlert> alerts() { return platform::alert::openAlerts(); }

    TempFolder docs;
    platform::Runtime rt{{.device = "iphone"}};
};

}  // namespace stallora::testing
