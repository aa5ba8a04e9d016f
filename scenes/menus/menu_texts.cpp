/*
 * Holds the menu's words as one constant table per language and picks a table by code; the notice
 * takes its word for the credits from the same table, so the two cannot differ.
 */
#include "scenes/menus/menu_texts.h"

namespace stallora::menus {

namespace {
// The strings fill MenuTexts by position, so their order must follow its members: ok, play, shop,
// leaderboard, totalScore, credits.
constexpr MenuTexts kTraditional{"確 定", "開 始", "店 鋪", "排行榜", "總分數", "金幣"};
constexpr MenuTexts kSimplified{"确 定", "开 始", "店 铺", "排行榜", "总分数", "金币"};
constexpr MenuTexts kEnglish{"OK", "Play Now", "Shop", "Leaderboard", "Total Score", "Credits"};
}  // namespace

const MenuTexts& menuTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

std::string noticeText(const std::string& lang) {
    // A std::string rather than a pointer, because a literal and a character pointer cannot be
    // joined with +.
    const std::string credits = menuTexts(lang).credits;
    if (lang == "zhtw")
        return "好消息!! 無論新舊玩家, 只要到Zarvik Apps 下載 'Stallora 特別版' 用 facebook / email + password 登入, "
               "即享 10,000 " + credits;
    if (lang == "zhcn")
        return "好消息!! 无论新旧玩家, 只要到Zarvik Apps 下载 'Stallora特别版' 用facebook / email + password 登入, "
               "即享 10,000 " + credits;
    return "Good news!! Download 'Stallora Special Edition' from Zarvik Apps and enjoy 10,000 " + credits + " for free!!";
}

}  // namespace stallora::menus
