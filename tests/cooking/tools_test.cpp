/*
 * Checks how the set of owned tools and the level decide a cooking level's length, its score
 * factor, the tool pictures and the chops needed. Most tests walk a table of cases and use EXPECT,
 * so one wrong row does not hide the rows after it. The later tests build the set from a JSON
 * record, as the store keeps it, and the last one feeds such a record back into the same time,
 * factor and picture functions.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/record_keys.h"
#include "scenes/cooking/tools.h"

namespace stallora::cooking {
namespace {

// There is no "spatula2": plain "spatula" already stands for the second spatula picture, so the
// numbered keys go on from 3. The totals 254 and 2150 below depend on this list.
Owned everyTool() {
    return {"wok", "wok2", "wok3", "wok4", "wok5", "wok6", "wok7", "wok8", "wok9", "spatula",
            "spatula3", "spatula4", "spatula5", "spatula6", "spatula7", "spatula8", "spatula9",
            "spatula10", "knife2", "rice", "noodle"};
}

struct BusinessTimeCase {
    int level;
    Owned owned;
    int seconds;
    // What levelOrDefault() gives for `level`. It can differ from the level whose time is used: 14
    // stays 14 here but gets level 13's seconds.
    int playedLevel;
};

// Tool seconds add up on top of the level's own. At level 1 all woks give 138 - 90 = 48 and all
// spatulas 151 - 90 = 61, so level 13 with everything lasts 145 + 48 + 61 = 254. Changing one
// tool's seconds therefore moves several rows.
TEST(BusinessTime, ByLevelAndEveryOwnedTool) {
    const std::vector<BusinessTimeCase> cases{
        {1, {}, 90, 1},
        {2, {}, 95, 2},
        {5, {}, 110, 5},
        {7, {}, 115, 7},
        {12, {}, 140, 12},
        {13, everyTool(), 254, 13},
        {14, {}, 145, 14},               // beyond the table plays level 13's time
        {6, {}, 90, 1},                  // the signing level is no cooking level
        {0, {}, 90, 1},
        {-3, {}, 90, 1},
        {1, {"wok"}, 90, 1},             // the left wok adds no time
        {1, {"wok9"}, 99, 1},
        {1, {"spatula", "spatula4"}, 108, 1},
        {1, {"knife2", "rice", "rice_clam"}, 90, 1},
        {1, {"wok", "wok2", "wok3", "wok4", "wok5", "wok6", "wok7", "wok8", "wok9"}, 138, 1},
        {1, {"spatula", "spatula3", "spatula4", "spatula5", "spatula6", "spatula7", "spatula8",
             "spatula9", "spatula10"}, 151, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(businessTime(c.level, c.owned), c.seconds);
        EXPECT_EQ(levelOrDefault(c.level), c.playedLevel);
    }
}

struct ScoreCase {
    long long levelScore;
    int level;
    Owned owned;
    long long finalScore;
};

// The factor is a whole percentage, so 125 at level 3 becomes 125 * 120 / 100 = 150. Halves go
// towards positive infinity, not away from zero, which is why 5 and -5 at 110 percent give 6 and
// -5.
TEST(FinalScore, FactorByLevelAndScoreToolsRoundedHalvesUp) {
    const std::vector<ScoreCase> cases{
        {-60, 1, {}, -60},
        {125, 3, {}, 150},
        {1000, 13, {"wok6", "wok9", "spatula7", "spatula10"}, 2150},
        {1000, 13, everyTool(), 2150},
        {1000, 2, {}, 1000},
        {100, 7, {}, 125},
        {100, 8, {}, 130},
        {100, 9, {}, 135},
        {100, 10, {}, 140},
        {100, 11, {}, 145},
        {100, 12, {}, 150},
        {100, 1, {"wok6"}, 110},
        {100, 1, {"wok8", "spatula9", "knife2"}, 100},  // only four tools raise the score
        {5, 1, {"wok6"}, 6},       // 5.5 rounds up
        {-5, 1, {"wok6"}, -5},     // -5.5 rounds up too
        {-6, 1, {"wok6"}, -7},     // -6.6
        {15, 7, {}, 19},           // 18.75
        {0, 13, everyTool(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelScore) + " at level " + std::to_string(c.level));
        EXPECT_EQ(finalScore(c.levelScore, scoreFactorPercent(c.level, c.owned)), c.finalScore);
    }
}

struct PictureCase {
    Owned owned;
    std::string wok;
    std::string spatula;
};

// The highest number owned decides, whatever the order of the keys: wok2, wok5, wok3 shows wok 5.
// An empty set still has a picture, and the wok and the spatula are chosen independently of each
// other.
TEST(ToolPictures, BestOwnedWins) {
    const std::vector<PictureCase> cases{
        {{}, "images/wok.png", "images/spatula_1.png"},
        {{"wok"}, "images/wok.png", "images/spatula_1.png"},
        {{"wok9"}, "images/wok_9.png", "images/spatula_1.png"},
        {{"wok2", "wok5", "wok3"}, "images/wok_5.png", "images/spatula_1.png"},
        {{"spatula"}, "images/wok.png", "images/spatula_2.png"},
        {{"spatula", "spatula4"}, "images/wok.png", "images/spatula_4.png"},
        {{"spatula3"}, "images/wok.png", "images/spatula_3.png"},
        {everyTool(), "images/wok_9.png", "images/spatula_10.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wokPicture(c.owned), c.wok);
        EXPECT_EQ(getSpatula(c.owned), c.spatula);
    }
    EXPECT_EQ(wokPictureSize("images/wok_5.png").width, 140);
    EXPECT_EQ(wokPictureSize("images/wok_9.png").width, 123);
}

// One key drives three results, so the knife, the board and the chop count must change together.
TEST(ToolPictures, GoldKnifeChangesKnifeBoardAndChops) {
    Owned plain;
    Owned gold{"knife2"};
    EXPECT_EQ(knifePicture(plain), "images/knife.png");
    EXPECT_EQ(cuttingBoardPicture(plain), "images/cuttingboard.png");
    EXPECT_EQ(chopsNeeded(plain), 3);
    EXPECT_EQ(knifePicture(gold), "images/knife_2.png");
    EXPECT_EQ(cuttingBoardPicture(gold), "images/cuttingboard_knife2.png");
    EXPECT_EQ(chopsNeeded(gold), 2);
}

// Truthy values such as 1 or "true" are not ownership, and neither is a key that is merely
// present. A record that is not an object gives an empty set, even when an array lists the tool's
// name.
TEST(Owned, OnlyTrueBooleansOfTheRecordCount) {
    auto record = nlohmann::json::parse(
        R"({"wok": true, "wok2": false, "rice": 1, "noodle": "true", "knife2": true, "level3": null})");
    Owned owned = Owned::fromRecord(record);
    EXPECT_TRUE(owned.has("wok"));
    EXPECT_TRUE(owned.has("knife2"));
    EXPECT_FALSE(owned.has("wok2"));
    EXPECT_FALSE(owned.has("rice"));
    EXPECT_FALSE(owned.has("noodle"));
    EXPECT_FALSE(owned.has("level3"));
    EXPECT_FALSE(Owned::fromRecord(nlohmann::json::array({"wok"})).has("wok"));
}

TEST(Owned, AStoreRecordWithEveryGoodGivesTheLongestLevelAndTheLargestFactor) {
    nlohmann::json store = nlohmann::json::object();
    // Taking the keys from the game's own lists ties them to the tool tables: a tool missing from
    // the lists or spelled differently would lower the totals, which must equal those of
    // everyTool() above.
    for (const char* key : game::kStoreItemKeys) store[key] = true;
    for (const char* key : game::kStoreLevelKeys) store[key] = true;
    Owned owned = Owned::fromRecord(store);
    EXPECT_EQ(businessTime(13, owned), 254);
    EXPECT_EQ(scoreFactorPercent(13, owned), 215);
    EXPECT_EQ(wokPicture(owned), "images/wok_9.png");
    EXPECT_EQ(getSpatula(owned), "images/spatula_10.png");
    EXPECT_EQ(chopsNeeded(owned), 2);
}

}  // namespace
}  // namespace stallora::cooking
