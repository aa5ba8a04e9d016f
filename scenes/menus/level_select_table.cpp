/*
 * Picks one of three fixed text sets by language code and joins its words with a level's numbers
 * into the strings on the screen. labelText turns the label chosen by the unlock rules into button
 * text.
 */
#include "scenes/menus/level_select_table.h"

namespace stallora::menus {

namespace {
// The sets are filled by position, so a new field must go in the same place in all three.
const LevelSelectTexts kTraditional{"場景選擇", "總分數", "金 幣", "金 幣", "開 始", "開 啟",
                                    "總得分", "時 間: ", "得 分 ", "下一頁 >", "確 定"};
const LevelSelectTexts kSimplified{"场景选择", "总分数", "金 币", "金 币", "开 始", "开 启",
                                   "总得分", "时 间: ", "得 分 ", "下一頁 >", "确 定"};
const LevelSelectTexts kEnglish{"Level Selection", "Total Score", "Credits", "Cr", "Play Now", "Unlock",
                                "Score", "Time: ", "Score ", "Next >", "OK"};
}  // namespace

const LevelSelectTexts& levelSelectTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

std::string totalLine(const LevelSelectTexts& t, long long totalScore) {
    return t.totalWord + ": " + std::to_string(totalScore);
}

std::string unlockLabel(const LevelSelectTexts& t, long long price) {
    return t.unlock + " " + std::to_string(price) + " " + t.shortCreditsWord;
}

// The sign matches the strict test in isOpen: a total of exactly 5000 is still locked.
std::string scoreLockLabel(const LevelSelectTexts& t) { return t.scoreLockWord + " >" + std::to_string(kLevel2Score); }

std::string infoLine(const LevelSelectTexts& t, const LevelEntry& entry) {
    std::string line = t.timeWord + std::to_string(entry.seconds) + "s";
    // Levels 1 and 2 have factor 1 and show the time alone, as "Time: 90s".
    if (entry.factor > 1) line += "\n" + t.scoreWord + "x" + shortDecimal(entry.factor);
    return line;
}

std::string labelText(const LevelSelectTexts& t, LevelLabel label, const LevelEntry& entry) {
    switch (label) {
        case LevelLabel::Play: return t.play;
        case LevelLabel::ScoreLock: return scoreLockLabel(t);
        case LevelLabel::Unlock: return unlockLabel(t, entry.price);
    }
    return t.play;
}

std::string levelPicture(int level) { return "images/level/btn" + std::to_string(level) + ".png"; }

}  // namespace stallora::menus
