// The shop's rules without a screen: the catalogue's shape, the touch rules in their order, and
// buying at list and sale prices.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/record_keys.h"
#include "game/records.h"
#include "scenes/shop/shop_rules.h"

namespace stallora::shop {
namespace {

// Checks the catalogue and the buying rules directly, with no stage or scene. The rule tests run
// over tables of cases: each case gets new records and a ShopRules built on them, then compares
// what touch() answers and, for purchases, what buy() leaves behind. The rules and the test share
// one records object through the pointer, so the effects of buy() can be read from it. rowOf()
// turns an id into the row index these calls take and fails the test when the id has no row.
std::size_t rowOf(const char* id) {
    std::size_t row = catalogueRowOf(id);
    EXPECT_LT(row, kCatalogueSize) << id;
    return row;
}

// Builds the records in memory from the new settings and store records, so a case depends neither
// on saved files nor on the case before it.
std::shared_ptr<cloud::SyncRecords> records(long long credits, std::initializer_list<const char*> owned = {}) {
    auto r = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{game::newSettingsRecord(), game::newStoreRecord()});
    r->settings["point"] = credits;
    for (const char* k : owned) r->store[k] = true;
    return r;
}

TEST(ShopCatalogue, TwentySevenGoodsOneForEveryItemKeyWithTextsAndPictures) {
    std::set<std::string> ids, keys(game::kStoreItemKeys.begin(), game::kStoreItemKeys.end());
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        const CatalogueRow& row = kCatalogue[i];
        ids.insert(row.id);
        for (const char* lang : {"zhtw", "zhcn", "en"}) {
            EXPECT_STRNE(nameIn(row, lang), "") << row.id << " " << lang;
            EXPECT_STRNE(descIn(row, lang), "") << row.id << " " << lang;
        }
        // List prices are whole hundreds, so a sale at a whole percentage gives whole credits: 20
        // percent of 4000 is 800. A fractional percentage can still give a fraction, as 45.5
        // percent of 1500 is 682.5.
        EXPECT_EQ(row.oprice % 100, 0) << row.id;
        // Every picture the list names is baked.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(STALLORA_ASSET_DIR) / pictureFile(row))) << row.id;
        // A good with an empty image is drawn from the dish sheet, so its frame must be one of the
        // sheet's, counted from 1.
        EXPECT_TRUE(*row.image || (row.frame >= 1 && row.frame <= kDishFrames)) << row.id;
        // A wok or spatula needs the one above it.
        if ((row.kind == GoodKind::Wok || row.kind == GoodKind::Spatula) && *row.needs) {
            // Ties the needs chain to the list order: moving a wok or spatula without changing its
            // needs fails here. The first wok and the first spatula have an empty needs and are
            // passed over.
            EXPECT_STREQ(row.needs, kCatalogue[i - 1].id) << row.id;
        }
    }
    // Comparing the sets works in both directions: a good without an item key fails, and so does
    // an item key without a good.
    EXPECT_EQ(ids, keys);
    struct Price {
        const char* id;
        long long price;
    };
    for (Price p : {Price{"knife2", 50000}, {"wok", 4000}, {"wok6", 100000}, {"wok7", 80000}, {"wok9", 120000},
                    {"spatula", 5000}, {"spatula10", 120000}, {"rice", 1000}, {"noodle", 1500},
                    {"rice_lobster", 8000}, {"noodle_clam", 5000}})
        EXPECT_EQ(kCatalogue[rowOf(p.id)].oprice, p.price) << p.id;
    // The rows in list order, as the shop shows them.
    EXPECT_STREQ(kCatalogue[0].id, "knife2");
    EXPECT_STREQ(kCatalogue[10].id, "spatula");
    EXPECT_STREQ(kCatalogue[19].id, "rice");
    EXPECT_STREQ(kCatalogue[26].id, "noodle_lobster");
}

// The prerequisite is looked at before ownership and before credits, so rice_clam still answers
// RiceFirst when it is owned without rice.
TEST(ShopRules, PrerequisitesComeFirstAndNameTheRowAbove) {
    struct Case {
        const char* what;
        const char* id;
        std::vector<const char*> owned;
        RowTouch touch;
        const char* en;
        const char* zhtw;
    };
    const Case cases[] = {
        {"clam rice before rice", "rice_clam", {}, RowTouch::RiceFirst, "You have to buy fried rice first", "你要先購買炒飯"},
        {"clam rice owned, rice not", "rice_clam", {"rice_clam"}, RowTouch::RiceFirst, "You have to buy fried rice first",
         "你要先購買炒飯"},
        {"lobster noodles before noodles", "noodle_lobster", {"rice"}, RowTouch::NoodleFirst,
         "You have to buy fried noodle first", "你要先購買炒麵"},
        {"shrimp noodles owned, noodles not", "noodle_shrimp", {"noodle_shrimp"}, RowTouch::NoodleFirst,
         "You have to buy fried noodle first", "你要先購買炒麵"},
        {"spatula3 before spatula", "spatula3", {}, RowTouch::PreviousSpatulaFirst,
         "You have to buy previous spatula first: Steel Spatula", "你要先購買上一款鑊鏟: 不鏽鋼鑊鏟"},
        {"wok2 before wok", "wok2", {}, RowTouch::PreviousWokFirst, "You have to buy previous wok first: Iron Wok",
         "你要先購買上一款鑊: 生鐵鑊"},
        {"wok6 before wok5", "wok6", {"wok", "wok2", "wok3", "wok4"}, RowTouch::PreviousWokFirst,
         "You have to buy previous wok first: Lime Round Cast Iron Casseroles", "你要先購買上一款鑊: 青檸深底鑄鐵鍋"},
        {"spatula3 once spatula is owned", "spatula3", {"spatula"}, RowTouch::Confirm, "", ""},
        {"an owned good", "wok", {"wok"}, RowTouch::Owned, "", ""},
        {"too dear", "knife2", {}, RowTouch::ShortOfCredits, "", ""},
    };
    for (const Case& c : cases) {
        // 20000 credits are enough for spatula3 to reach Confirm but not for knife2 at 50000. They
        // don't cover wok6 at 100000 either, yet its answer is the missing wok, which shows that
        // credits are checked last.
        auto r = records(20000);
        // Set straight in the record, past the rules, so a case can own a good without its
        // prerequisite.
        for (const char* k : c.owned) r->store[k] = true;
        ShopRules rules(r);
        std::size_t row = rowOf(c.id);
        EXPECT_EQ(rules.touch(row), c.touch) << c.what;
        // Confirm, Owned and ShortOfCredits are not refusals, so their cases expect an empty text.
        EXPECT_EQ(refusalText(rules.touch(row), row, shopTexts("en"), "en"), c.en) << c.what;
        EXPECT_EQ(refusalText(rules.touch(row), row, shopTexts("zhtw"), "zhtw"), c.zhtw) << c.what;
    }
    EXPECT_EQ(refusalText(RowTouch::PreviousSpatulaFirst, rowOf("spatula3"), shopTexts("zhcn"), "zhcn"),
              "你要先购买上一款镬铲: 不锈钢镬铲");
}

TEST(ShopRules, BuyingTakesThePriceAndSetsTheKey) {
    struct Case {
        const char* what;
        long long credits;
        const char* discounts;
        const char* id;
        RowTouch touch;
        long long creditsAfter;
    };
    // A discount is the percentage still to be paid: 20 on the 4000 wok charges 800. With two
    // entries for the wok, 25 percent applies and takes 1000, not the 400 of the second. For
    // noodles 45.5 percent of 1500 is 682.5, charged as 683, so 682 credits are one short.
    const Case cases[] = {
        {"credits equal to the price leave 0", 4000, "[]", "wok", RowTouch::Confirm, 0},
        {"one short", 3999, "[]", "wok", RowTouch::ShortOfCredits, 3999},
        {"a sale charges the sale price", 800, R"([{"id":"wok","discount":20,"end_time":"2026-06-30"}])", "wok",
         RowTouch::Confirm, 0},
        {"two entries for one good: the first applies", 1000,
         R"([{"id":"wok","discount":25,"end_time":"2026-06-30"},{"id":"wok","discount":10,"end_time":"2026-06-30"}])",
         "wok", RowTouch::Confirm, 0},
        {"a sale price with a fraction is charged in whole credits", 683,
         R"([{"id":"noodle","discount":45.5,"end_time":"2026-06-30"}])", "noodle", RowTouch::Confirm, 0},
        {"just under a fractional sale price", 682, R"([{"id":"noodle","discount":45.5,"end_time":"2026-06-30"}])",
         "noodle", RowTouch::ShortOfCredits, 682},
    };
    for (const Case& c : cases) {
        auto r = records(c.credits);
        ShopRules rules(r);
        rules.setDiscounts(*decodeDiscounts(c.discounts));
        std::size_t row = rowOf(c.id);
        // Stops the test on a wrong answer, because buy() below follows the expected touch and
        // would otherwise run on a refused row.
        ASSERT_EQ(rules.touch(row), c.touch) << c.what;
        if (c.touch == RowTouch::Confirm) rules.buy(row);
        EXPECT_EQ(game::recordInt(r->settings, "point"), c.creditsAfter) << c.what;
        EXPECT_EQ(game::recordBool(r->store, c.id), c.touch == RowTouch::Confirm) << c.what;
        if (c.touch == RowTouch::Confirm) {
            // After 4000 of 4000 credits are spent the row is Owned, not ShortOfCredits, so
            // ownership is checked before the price.
            EXPECT_EQ(rules.touch(row), RowTouch::Owned) << c.what;
        }
    }
    EXPECT_EQ(confirmationText(shopTexts("en"), 4000), "Are you sure? 4000cr");
    EXPECT_EQ(confirmationText(shopTexts("zhtw"), 4000), "你決定要購買？ 4000cr");
    // The question shows the sale price with its fraction, although the purchase takes 683 whole
    // credits.
    EXPECT_EQ(confirmationText(shopTexts("en"), 682.5), "Are you sure? 682.5cr");
}

}  // namespace
}  // namespace stallora::shop
