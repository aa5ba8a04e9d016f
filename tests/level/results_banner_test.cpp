// The results over a real ended kitchen stay readable under the banner on every device: while a
// banner shows, nothing the player reads lies under it and the score line sits just below it;
// without one, the score line keeps its own place.
#include "cooking/play_level_fixture.h"
#include "game/records.h"
#include "platform/services/ads.h"
#include "scenes/level/results_layout.h"

namespace stallora::level {
namespace {

class ResultsBannerTest : public cooking::testing::PlayLevelTest {
protected:
    void TearDown() override {
        platform::services::ads().reset();
        PlayLevelTest::TearDown();
    }
    // Lets a level on this device run out, with a best waiting for the leaderboard (the form shows).
    void endOn(const std::string& device, bool ads) {
        platform::services::ads().reset();
        if (ads) platform::services::ads().init("admob", "ca-app-pub-1234", {});
        game::Record s = game::newSettingsRecord();
        s["scores"] = {1250, 980, 640, 0, 0, 0, 0, 0, 0, 0};
        s["highScore"] = 1250;
        ASSERT_TRUE(game::saveTable(s, game::kSettingsFile));
        enterOn(device, {}, 1, {});
        game::globals().have_ads = ads;
        advance(static_cast<platform::Millis>(kitchen().timeLeft()) * 1000 + 350);
        ASSERT_TRUE(kitchen().ended());
        ASSERT_NE(find("scoreboard"), nullptr);
    }
    // What the player reads on the results: texts, buttons and the name entry.
    static void readables(const platform::Node& node, std::vector<const platform::Node*>& out) {
        std::string kind = node.kind();
        if (kind == "text" || kind == "button" || kind == "field") {
            out.push_back(&node);
            return;
        }
        if (auto* g = dynamic_cast<const platform::Group*>(&node))
            for (const auto& c : g->children()) readables(*c, out);
    }
};

bool overlap(const platform::Bounds& a, const platform::Bounds& b) {
    return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin;
}

TEST_F(ResultsBannerTest, NothingReadLiesUnderTheBannerAndTheLineSitsJustBelowIt) {
    for (const platform::DeviceProfile& device : platform::deviceProfiles()) {
        SCOPED_TRACE(device.name);
        endOn(device.name, true);
        auto banner = platform::services::ads().bannerBounds();
        ASSERT_TRUE(banner);
        std::vector<const platform::Node*> read;
        readables(*find("scoreboard"), read);
        ASSERT_GT(read.size(), 10u);
        for (const platform::Node* n : read)
            EXPECT_FALSE(overlap(n->contentBounds(), *banner))
                << n->kind() << " " << (n->name.empty() ? n->id : n->name) << " under the banner";
        // Where the banner would cover the score line it moves just below; elsewhere (the
        // taller iPad screen) it keeps its place.
        platform::Bounds line = find("scoreLine")->contentBounds();
        double own = layout::kScoreLineY;
        bool covered = banner->yMax > own - line.height() / 2;
        if (covered) {
            EXPECT_GE(line.yMin, banner->yMax);
            EXPECT_LE(line.yMin, banner->yMax + 30);
        } else {
            EXPECT_NEAR(line.centre().y, own, 0.5);
        }
        EXPECT_NEAR(find("creditsLine")->contentBounds().centre().y, line.centre().y, 0.5);
    }
}

TEST_F(ResultsBannerTest, WithoutABannerEverythingKeepsItsPlace) {
    for (const char* device : {"iphone", "android-16x9", "ipad"}) {
        SCOPED_TRACE(device);
        endOn(device, false);
        EXPECT_FALSE(platform::services::ads().showing());
        EXPECT_NEAR(find("scoreLine")->contentBounds().centre().y, layout::kScoreLineY, 0.5);
        EXPECT_NEAR(find("displayName")->contentBounds().centre().y, layout::kEntryY, 0.5);
        EXPECT_NEAR(find("exit")->contentBounds().centre().y, layout::kButtonRowY, 0.5);
    }
}

}  // namespace
}  // namespace stallora::level
