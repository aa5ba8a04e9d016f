// The shop's 27 goods in list order: identity (the store key), list price, name and one-line
// description in each language, picture, and what must be owned first.
#pragma once

#include <array>
#include <string>

namespace stallora::shop {

enum class GoodKind { Knife, Wok, Spatula, Dish };

struct CatalogueRow {
    const char* id;  // the store key; the discount list names goods by it
    long long oprice;
    const char* name_zhtw;
    const char* desc_zhtw;
    const char* name_zhcn;
    const char* desc_zhcn;
    const char* name_en;
    const char* desc_en;
    const char* image;  // stem under "images/"; empty for a dish drawn from the finished-dish sheet
    int frame;          // the finished-dish sheet's frame (from 1), for a dish
    double scale;       // the picture's scale in the row
    double offset;      // vertical shift of the picture, as a fraction of the row height
    GoodKind kind;
    const char* needs;  // the store key that must be owned first; empty for none
};

inline constexpr std::size_t kCatalogueSize = 27;
extern const std::array<CatalogueRow, kCatalogueSize> kCatalogue;

// The finished-dish sheet the dishes are drawn from.
inline constexpr const char* kDishSheet = "images/food/done_sprite.png";
inline constexpr double kDishFrameWidth = 63, kDishFrameHeight = 31;
inline constexpr int kDishFrames = 12;

// A picture's file and its size before the row's scale.
struct PictureSize {
    double width, height;
};
std::string pictureFile(const CatalogueRow& row);  // "images/wok_2.png"
PictureSize pictureSize(const CatalogueRow& row);

const char* nameIn(const CatalogueRow& row, const std::string& lang);
const char* descIn(const CatalogueRow& row, const std::string& lang);

// The row of a store key, or kCatalogueSize when none.
std::size_t catalogueRowOf(const std::string& id);

}  // namespace stallora::shop
