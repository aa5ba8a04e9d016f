// The shop screen's texts in the three languages, and where its parts sit on the stage.
#pragma once

#include <string>

#include "platform/clock.h"

namespace stallora::shop {

inline constexpr const char* kShopScene = "new_shop";

struct ShopTexts {
    std::string title;
    std::string creditsWord;
    std::string buyCredits;
    std::string buy;          // the row's mark and the alerts' title
    std::string ok;
    std::string cancel;
    std::string confirm;      // followed by a blank and the price
    std::string riceFirst;
    std::string noodleFirst;
    std::string previousWokFirst;      // followed by ": " and the row above's name
    std::string previousSpatulaFirst;  // likewise
};
// By language code; every code but "zhtw" and "zhcn" reads English.
const ShopTexts& shopTexts(const std::string& lang);

namespace shop_layout {
inline constexpr double kTitleX = 140, kTitleY = -134, kTitleSize = 22;
inline constexpr double kCreditsX = -200, kCreditsY = -92, kCreditsSize = 16;
inline constexpr double kBuyCreditsWidth = 150, kBuyCreditsHeight = 28, kBuyCreditsSize = 13;
inline constexpr double kListLeft = -200, kListTop = -68, kListWidth = 400, kListHeight = 220;
inline constexpr double kRowHeight = 70;
inline constexpr double kPictureX = 45;
inline constexpr double kTextX = 95, kNameY = 15, kDescY = 35, kPriceY = 55, kTextSize = 12;
inline constexpr double kBuyMarkRight = 392, kBuyMarkSize = 20;
inline constexpr double kCloseX = 216, kCloseY = -136, kCloseSize = 44;
inline constexpr platform::Millis kRebuildMs = 500;
}  // namespace shop_layout

}  // namespace stallora::shop
