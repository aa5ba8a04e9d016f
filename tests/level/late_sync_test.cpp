// The results screen's sync is still waiting for its answers when the player has moved on and a
// later screen saves an unlock or a purchase: the late answers merge into the records as they
// are then, and the later screen's save survives. The later screens are played by their records
// calls (load, change, save: the purchases record first, then the settings), as those screens make
// them; the answers come when the test gives them.
#include "results_fixture.h"
#include "platform/net/scripted_http_client.h"

namespace stallora::level::testing {
namespace {

// Where the sync is when the later screen saves.
enum class Waiting { ForLogin, ForProfile, ForBackupAnswer };

struct LateCase {
    const char* what;
    Waiting when;
    const char* storeKey;  // what the later screen buys
    long long price;
};

TEST_F(ResultsTest, AnUnlockOrPurchaseSavedWhileTheResultsSyncWaitsSurvivesTheSyncsSave) {
    const LateCase cases[] = {
        {"level 3 unlocked while the login is on its way", Waiting::ForLogin, "level3", 2000},
        {"level 3 unlocked while the profile is on its way", Waiting::ForProfile, "level3", 2000},
        {"a wok bought in the shop while the profile is on its way", Waiting::ForProfile, "wok2", 500},
        {"a wok bought after the backup went out", Waiting::ForBackupAnswer, "wok2", 500},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::net::ScriptedHttpClient net;
        cloud::CloudClient slow(net, "http://127.0.0.1:8787/g");
        clientOverride = &slow;
        game::Record s = game::newSettingsRecord();
        s.update({{"userId", "u1"}, {"totalScore", 5000}, {"point", 3000}, {"highScore", 700},
                  {"submittedHighScore", 700}, {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
        saveSettings(s);
        endLevelAndShow(100);  // totals 5100 and 3010 saved; the sync's login goes out
        ASSERT_EQ(game::recordInt(settingsFile(), "point"), 3010);

        const auto later = [&] {
            // The level selection or the shop: spend credits, save the purchases, then the settings.
            game::Record store = game::loadStore();
            store[c.storeKey] = true;
            game::saveTable(store, game::kStoreFile);
            game::Record settings = game::loadSettings();
            settings["point"] = game::recordInt(settings, "point") - c.price;
            game::saveTable(settings, game::kSettingsFile);
        };
        const auto deliver = [&](const char* part, const char* body) {
            ASSERT_TRUE(net.answer(part, body)) << part;
            net.poll();
            rt.step(0);
        };
        if (c.when == Waiting::ForLogin) later();
        deliver("mode=login", R"({"auth_token":"t1"})");
        if (c.when == Waiting::ForProfile) later();
        // The server is behind on totals (so the device keeps its own) and owns noodles.
        deliver("mode=getProfile", R"([{"totalScore":"3000","points":"50","highScore":"900","store_noodle":"1"}])");
        if (c.when == Waiting::ForBackupAnswer) later();
        ASSERT_EQ(net.waiting().size(), 1u);
        const std::string backup = net.waiting()[0].url;
        deliver("mode=updateProfile", "done");

        const long long point = 3010 - c.price;
        game::Record settings = settingsFile();
        game::Record store = *game::loadTable(game::kStoreFile);
        EXPECT_EQ(store[c.storeKey], true) << "the later screen's purchase survives";
        EXPECT_EQ(store["noodle"], true) << "and the sync's merge is there too";
        EXPECT_EQ(settings["point"], point) << "the credits spent stay spent";
        EXPECT_EQ(settings["totalScore"], 5100);
        EXPECT_EQ(settings["highScore"], 900) << "the cooking result takes the server's higher best";
        EXPECT_EQ(settings["scores"][0], 700);
        if (c.when != Waiting::ForBackupAnswer) {
            // The backup carried the records as they were when the profile came.
            const std::string flag = std::string(c.storeKey == std::string("level3") ? "" : "store_") + c.storeKey;
            EXPECT_NE(backup.find("&" + flag + "=1&"), std::string::npos) << backup;
            EXPECT_NE(backup.find("points=" + std::to_string(point)), std::string::npos) << backup;
        }
        overlay()->removeSelf();
        rt.step(0);
        clientOverride = nullptr;
        std::filesystem::remove(docs.path() / game::kStoreFile);
    }
}

}  // namespace
}  // namespace stallora::level::testing
