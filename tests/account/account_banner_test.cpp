// The account screen and the leaderboard stay readable on every device, with the banner that the
// main menu leaves showing and without it: read from the stage's dump, nothing a player reads lies
// under the banner, no two of those things overlap, the Android rows keep apart, and a long saved
// e-mail address shows its start.
#include "account_fixture.h"
#include "common/dump_boxes.h"
#include "game/ad_banner.h"
#include "platform/display/dump.h"
#include "scenes/account/account_layout.h"

namespace stallora::account::testing {
namespace {

using ::stallora::testing::describeBox;
using ::stallora::testing::DumpedBox;

class AccountBannerTest : public AccountTest {
protected:
    void TearDown() override {
        platform::services::ads().reset();
        AccountTest::TearDown();
    }

    // A phone of this profile, with the screens registered; `ads` as the standard edition has them.
    std::unique_ptr<platform::Runtime> phone(const platform::DeviceProfile& device, bool ads) {
        platform::services::ads().reset();
        auto phone = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.device = device.name});
        AccountServices services{.client = &client, .networkReachable = [this] { return online; }};
        phone->scenes.add(kSetupScene, [services] { return std::make_unique<SetupScene>(services); });
        phone->scenes.add(kLeaderboardScene, [services] { return std::make_unique<LeaderboardScene>(services); });
        for (const char* name : {"loadmainmenu", "mainmenu"}) phone->scenes.add<EmptyScene>(name);
        game::globals().isAndroid = device.platformName == "Android";
        game::globals().have_ads = ads;
        if (ads) platform::services::ads().init("admob", "a1508d9e7f6c5b4", {});
        return phone;
    }

    // Checks a dump of the stage: nothing read under the banner (when one shows), on the screen,
    // no two read things overlapping. Gives the boxes read.
    std::vector<DumpedBox> checkReadable(platform::Runtime& phone, bool banner) {
        nlohmann::json dump = platform::dumpNode(phone.stage());
        std::vector<DumpedBox> read;
        ::stallora::testing::readableBoxes(dump, read);
        EXPECT_EQ(::stallora::testing::findDumped(dump, "adBanner").has_value(), banner);
        EXPECT_EQ(::stallora::testing::layoutFaults(dump, read), std::vector<std::string>{});
        for (const DumpedBox& box : read)
            EXPECT_TRUE(box.bounds.yMax <= phone.content().height / 2 && box.bounds.xMax <= phone.content().width / 2)
                << describeBox(box) << " off the screen";
        return read;
    }
    static const DumpedBox* boxOf(const std::vector<DumpedBox>& read, const std::string& key) {
        for (const DumpedBox& b : read)
            if (b.key == key) return &b;
        return nullptr;
    }
};

TEST_F(AccountBannerTest, TheAccountScreenIsReadWholeOnEveryDevice) {
    struct Case {
        const char* lang;
        const char* email;
        const char* fbusername;
        bool ads;
    } cases[] = {
        {"en", "", "", true},
        {"en", "a.rather.long.address.of.a.player@example-mail.com", "", true},
        {"zhtw", "", "Rilva Fan", true},
        {"zhcn", "", "", true},
        {"en", "", "", false},
    };
    online = false;
    for (const platform::DeviceProfile& device : platform::deviceProfiles()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(device.name + " " + c.lang + " " + c.email + c.fbusername + (c.ads ? " banner" : ""));
            game::Record s = game::newSettingsRecord();
            s["email"] = c.email;
            s["fbusername"] = c.fbusername;
            saveSettings(s);
            ASSERT_TRUE(game::saveTable({{"lang", c.lang}}, game::kLanguageFile));
            auto rt = phone(device, c.ads);
            if (c.ads) game::showAd("banner");  // as the main menu left it
            rt->scenes.gotoScene(kSetupScene);
            rt->step(0);
            rt->advance(layout::kFieldsDelayMs);  // the fields show
            std::vector<DumpedBox> read = checkReadable(*rt, c.ads);
            for (const char* key : {"title", "loginState", "emailLabel", "passwordLabel", "description", "email",
                                    "password", "close"})
                EXPECT_NE(boxOf(read, key), nullptr) << key;
            // The e-mail field and the password field below it keep a gap, 40-high Android ones too.
            const DumpedBox* email = boxOf(read, "email");
            const DumpedBox* password = boxOf(read, "password");
            if (email && password) {
                EXPECT_GE(password->bounds.yMin - email->bounds.yMax, layout::kRowGap - 0.5);
            }
            // A saved address, locked in its field, reads from its first letter.
            if (*c.email) {
                nlohmann::json dump = platform::dumpNode(rt->stage());
                const nlohmann::json* field = ::stallora::testing::findDumpedNode(dump, "email");
                ASSERT_NE(field, nullptr);
                const nlohmann::json& shown = (*field)["children"][1];
                EXPECT_EQ(shown["text"], c.email);
                EXPECT_NEAR(::stallora::testing::dumpedBounds(shown).xMin,
                            ::stallora::testing::dumpedBounds(*field).xMin + 6, 1);
            }
            // Without a banner the header keeps its own place.
            if (!c.ads && boxOf(read, "title")) {
                EXPECT_NEAR(boxOf(read, "title")->bounds.centre().y, layout::kTitleY, 0.5);
            }
            rt->scenes.leave();
            platform::services::ads().reset();
        }
    }
}

TEST_F(AccountBannerTest, TheLeaderboardsHeadingAndRowsAreReadWholeOnEveryDevice) {
    for (const auto& [name, value] : {std::pair{"player42", 980LL}, {"wok.master", 1500LL}, {"lin", 20LL}}) {
        std::string userId = accountWith({}, "", "", name);
        ASSERT_TRUE(server::awaitWrite([&](auto done) { service->store().submitScore(kBoard, userId, name, value, 0, done); }));
    }
    game::Record s = game::newSettingsRecord();
    s["highScore"] = 1234567;
    saveSettings(s);
    for (const platform::DeviceProfile& device : platform::deviceProfiles()) {
        for (bool ads : {true, false}) {
            SCOPED_TRACE(device.name + (ads ? " banner" : ""));
            auto rt = phone(device, ads);
            rt->scenes.gotoScene(kLeaderboardScene);
            rt->step(0);
            auto* list = dynamic_cast<platform::controls::ScrollList*>(rt->stage().find("board"));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(::stallora::testing::pollClientsUntil(*rt, {&http}, [&] { return list->numRows() == 3; }));
            rt->step(0);
            std::vector<DumpedBox> read = checkReadable(*rt, ads);
            std::vector<std::string> rows;
            for (const DumpedBox& b : read)
                if (b.key == "row") rows.push_back(b.text);
            EXPECT_EQ(rows, (std::vector<std::string>{"1. wok.master - 1500", "2. player42 - 980", "3. lin - 20"}));
            // The list stays within the stage, and keeps its own place without a banner.
            platform::Bounds board = list->contentBounds();
            EXPECT_LE(board.yMax, layout::kStageHeight / 2);
            if (!ads) {
                EXPECT_NEAR(board.centre().y, layout::kListCentreBelow, 0.5);
            }
            rt->scenes.leave();
            platform::services::ads().reset();
        }
    }
}

}  // namespace
}  // namespace stallora::account::testing
