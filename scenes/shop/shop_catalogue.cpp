/*
 * Holds the goods as one constant table and answers lookups on it: a row's picture, its texts in a
 * language and the row number of a key. The rules and the scene name goods by row number, so the
 * order carries meaning. Each wok and spatula after the first of its kind needs the good directly
 * above it, and the refusal text names that row without reading `needs`. A good inserted into such
 * a chain must therefore be linked on both sides.
 */
#include "scenes/shop/shop_catalogue.h"

namespace stallora::shop {

namespace {
using K = GoodKind;
}  // namespace

// The woks and spatulas say what they add to a level's business time (and, for the best ones,
// to the final score's factor); the dishes say what a customer pays for one.
const std::array<CatalogueRow, kCatalogueSize> kCatalogue{{
    {"knife2", 50000, "金菜刀", "切食物次數 -1", "金菜刀", "切食物次数 -1", "Gold Knife", "Cut food times -1",
     "knife_2", 0, 1, 0, K::Knife, ""},
    {"wok", 4000, "生鐵鑊", "鑊 +1", "生铁镬", "镬 +1", "Iron Wok", "Wok +1", "wok", 0, 0.5, 0, K::Wok, ""},
    {"wok2", 20000, "易潔鑊", "營業時間+5", "易洁镬", "营业时间+5", "Nonstick Wok", "Time +5", "wok_2", 0, 0.5, 0,
     K::Wok, "wok"},
    {"wok3", 40000, "金鑊", "營業時間+9", "金镬", "营业时间+9", "Gold Wok", "Time +9", "wok_3", 0, 0.5, 0, K::Wok,
     "wok2"},
    {"wok4", 60000, "密柑深底鑄鐵鍋", "營業時間+5", "密柑深底铸铁锅", "营业时间+5",
     "Orange Round Cast Iron Casseroles", "Time +5", "wok_4", 0, 0.6, 0, K::Wok, "wok3"},
    {"wok5", 60000, "青檸深底鑄鐵鍋", "營業時間+5", "青柠深底铸铁锅", "营业时间+5", "Lime Round Cast Iron Casseroles",
     "Time +5", "wok_5", 0, 0.6, 0, K::Wok, "wok4"},
    {"wok6", 100000, "莓紅深底鑄鐵鍋", "營業時間+5 得分+10%", "莓红深底铸铁锅", "营业时间+5 得分+10%",
     "Berry Round Cast Iron Casseroles", "Time +5 Score +10%", "wok_6", 0, 0.6, 0, K::Wok, "wok5"},
    {"wok7", 80000, "紫銅鑊", "營業時間+5", "紫铜镬", "营业时间+5", "Copper Wok", "Time +5", "wok_7", 0, 0.5, 0, K::Wok,
     "wok6"},
    {"wok8", 80000, "藍鈦鑊", "營業時間+5", "蓝钛镬", "营业时间+5", "Blue Titanium Wok", "Time +5", "wok_8", 0, 0.5, 0,
     K::Wok, "wok7"},
    {"wok9", 120000, "翡翠龍鑊", "營業時間+9 得分+20%", "翡翠龙镬", "营业时间+9 得分+20%", "Jade Dragon Wok",
     "Time +9 Score +20%", "wok_9", 0, 0.5, 0, K::Wok, "wok8"},
    {"spatula", 5000, "不鏽鋼鑊鏟", "營業時間+9", "不锈钢镬铲", "营业时间+9", "Steel Spatula", "Time +9", "spatula_2", 0,
     0.8, 0, K::Spatula, ""},
    {"spatula3", 15000, "黃銅鑊鏟", "營業時間+9", "黄铜镬铲", "营业时间+9", "Brass Spatula", "Time +9", "spatula_3", 0,
     0.8, 0, K::Spatula, "spatula"},
    {"spatula4", 30000, "紫銅鑊鏟", "營業時間+9", "紫铜镬铲", "营业时间+9", "Copper Spatula", "Time +9", "spatula_4", 0,
     0.8, 0, K::Spatula, "spatula3"},
    {"spatula5", 60000, "鈦金鑊鏟", "營業時間+5", "钛金镬铲", "营业时间+5", "Titanium Spatula", "Time +5", "spatula_5", 0,
     0.8, 0, K::Spatula, "spatula4"},
    {"spatula6", 60000, "藍寶石鑊鏟", "營業時間+5", "蓝宝石镬铲", "营业时间+5", "Sapphire Spatula", "Time +5",
     "spatula_6", 0, 0.8, 0, K::Spatula, "spatula5"},
    {"spatula7", 100000, "金鑊鏟", "營業時間+5 得分+10%", "金镬铲", "营业时间+5 得分+10%", "Gold Spatula",
     "Time +5 Score +10%", "spatula_7", 0, 0.8, 0, K::Spatula, "spatula6"},
    {"spatula8", 80000, "紫晶鑊鏟", "營業時間+5", "紫晶镬铲", "营业时间+5", "Amethyst Spatula", "Time +5", "spatula_8", 0,
     0.8, 0, K::Spatula, "spatula7"},
    {"spatula9", 80000, "翡翠鑊鏟", "營業時間+5", "翡翠镬铲", "营业时间+5", "Jade Spatula", "Time +5", "spatula_9", 0,
     0.8, 0, K::Spatula, "spatula8"},
    {"spatula10", 120000, "龍皇金鑊鏟", "營業時間+9 得分+20%", "龙皇金镬铲", "营业时间+9 得分+20%",
     "Dragon King Spatula", "Time +9 Score +20%", "spatula_10", 0, 0.8, 0, K::Spatula, "spatula9"},
    {"rice", 1000, "炒飯", "新菜式 每碟$100", "炒饭", "新菜式 每碟$100", "Fried Rice", "New dish, $100 a plate", "", 5,
     1.2, 0, K::Dish, ""},
    {"noodle", 1500, "炒麵", "新菜式 每碟$100", "炒面", "新菜式 每碟$100", "Fried Noodle", "New dish, $100 a plate", "",
     6, 1.2, 0, K::Dish, ""},
    {"rice_clam", 5000, "蜆肉炒飯", "新菜式 每碟$250", "蚬肉炒饭", "新菜式 每碟$250", "Fried Rice with Clams",
     "New dish, $250 a plate", "", 10, 1.2, 0, K::Dish, "rice"},
    {"rice_shrimp", 6000, "蝦仁炒飯", "新菜式 每碟$250", "虾仁炒饭", "新菜式 每碟$250", "Fried Rice with Shrimps",
     "New dish, $250 a plate", "", 11, 1.2, 0, K::Dish, "rice"},
    {"rice_lobster", 8000, "龍蝦炒飯", "新菜式 每碟$300", "龙虾炒饭", "新菜式 每碟$300", "Fried Rice with Lobster",
     "New dish, $300 a plate", "", 12, 1.2, 0, K::Dish, "rice"},
    {"noodle_clam", 5000, "蜆肉炒麵", "新菜式 每碟$250", "蚬肉炒面", "新菜式 每碟$250", "Fried Noodle with Clams",
     "New dish, $250 a plate", "", 7, 1.2, 0, K::Dish, "noodle"},
    {"noodle_shrimp", 6000, "蝦仁炒麵", "新菜式 每碟$250", "虾仁炒面", "新菜式 每碟$250", "Fried Noodle with Shrimps",
     "New dish, $250 a plate", "", 8, 1.2, 0, K::Dish, "noodle"},
    {"noodle_lobster", 8000, "龍蝦炒麵", "新菜式 每碟$300", "龙虾炒面", "新菜式 每碟$300", "Fried Noodle with Lobster",
     "New dish, $300 a plate", "", 9, 1.2, 0, K::Dish, "noodle"},
}};

// The first character tells the two sources apart: a stem such as "wok_2" gives
// "images/wok_2.png", while an empty one means the dish sheet, where the row's `frame` picks the
// picture. `image` must not be a null pointer, since it is read without a test.
std::string pictureFile(const CatalogueRow& row) {
    return *row.image ? "images/" + std::string(row.image) + ".png" : std::string(kDishSheet);
}

// The sizes the baker draws each picture at.
PictureSize pictureSize(const CatalogueRow& row) {
    // The row's `scale` is applied later by the scene: "wok_2", 123 by 61 here, shows at 61.5 by
    // 30.5 with its scale of 0.5.
    std::string image = row.image;
    if (image.empty()) return {kDishFrameWidth, kDishFrameHeight};
    if (image == "knife_2") return {50, 31};
    // These three woks must be picked out before the prefix test below, which would match them too
    // and give 123 by 61.
    if (image == "wok_4" || image == "wok_5" || image == "wok_6") return {140, 60};
    // rfind from position 0 can match only at the start, so this is a prefix test. A stem that
    // meets none of the tests gets the spatula size, so a new kind of picture needs a line of its
    // own.
    if (image.rfind("wok", 0) == 0) return {123, 61};
    return {55, 65};  // the spatulas
}

// The pointer leads to a string literal of the table, so it stays valid and the caller must not
// free it.
const char* nameIn(const CatalogueRow& row, const std::string& lang) {
    if (lang == "zhtw") return row.name_zhtw;
    if (lang == "zhcn") return row.name_zhcn;
    return row.name_en;
}

const char* descIn(const CatalogueRow& row, const std::string& lang) {
    if (lang == "zhtw") return row.desc_zhtw;
    if (lang == "zhcn") return row.desc_zhcn;
    return row.desc_en;
}

std::size_t catalogueRowOf(const std::string& id) {
    // The comparison is by text, not by pointer, and the first match wins, so keys must stay
    // unique for every row to be found.
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (id == kCatalogue[i].id) return i;
    // One past the last row is not a valid index: compare with kCatalogueSize before using the
    // result on the table.
    return kCatalogueSize;
}

}  // namespace stallora::shop
