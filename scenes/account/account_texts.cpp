/*
 * Holds the wording of the account and leaderboard screens in Traditional Chinese, Simplified
 * Chinese and English, and picks a set by language code. Each account set is written as a table of
 * single words and sentences, which complete() extends with the four texts joined from them. The
 * sets are built once at program start and handed out by reference, so other files' static
 * initialisers must not rely on them.
 */
#include "scenes/account/account_texts.h"

namespace stallora::account {

namespace {

// The texts that are built from others (the errors, the bonus lines) are put together here, so
// the table holds each word once.
SetupTexts complete(SetupTexts t, const std::string& inputError, const std::string& passwordErrorJoin,
                    const std::string& bonusTitleStart, const std::string& bonusTakenStart,
                    const std::string& bonusTakenEnd) {
    // The pieces are joined exactly as given, so any space must be part of them: "Password" and "
    // input error" make "Password input error", while "電郵" and "輸入錯誤" need none.
    t.emailError = t.email + inputError;
    t.passwordError = t.password + passwordErrorJoin;
    // The amount is part of the start text: "+10000 " and "Credits" make "+10000 Credits". It does
    // not follow kBonusCredits, so a change of the bonus has to be made in both places.
    t.bonusTitle = bonusTitleStart + t.credits;
    // An empty end means the sentence is complete without the word for credits, as in both Chinese
    // sets, where the start stands alone.
    t.bonusTaken = bonusTakenStart + (bonusTakenEnd.empty() ? "" : t.credits + bonusTakenEnd);
    return t;
}

const SetupTexts kTraditional = complete(
    {.title = "雲端備份帳戶",
     .loginMethod = "登入方法",
     .noLogin = "未有認證",
     .created = "已建立",
     .email = "電郵",
     .password = "密碼",
     .save = "儲 存",
     .description = "(如未有登入 Facebook，請輸入以上資料以作登入認證)",
     .notApplicable = "不適用",
     .error = "錯誤",
     .ok = "OK",
     .noNetwork = "沒有網絡連線",
     .credits = "金幣",
     .accept = "接受",
     .accepted = "已接受",
     .backupLower = "你現在的總得分比備份更高，覆蓋將不會進行",
     .accountCreated = "帳戶已建立，你的進度已備份",
     .accountCreatedBackupLater = "帳戶已建立，你的進度將於下次啟動時備份"},
    "輸入錯誤", "輸入錯誤", "Zarvik Apps 專享 +10000 ", "你已經接受", "");

const SetupTexts kSimplified = complete(
    {.title = "云端备份帐户",
     .loginMethod = "登入方法",
     .noLogin = "未有认证",
     .created = "已建立",
     .email = "\u200B\u200B电邮",
     .password = "密码",
     .save = "储存",
     .description = "（如未有登入Facebook，请输入以上资料以作登入认证）",
     .notApplicable = "不适用",
     .error = "错误",
     .ok = "OK",
     .noNetwork = "没有网络连线",
     .credits = "金币",
     .accept = "接受",
     .accepted = "已接受",
     .backupLower = "你現在的總得分比備份更高，覆蓋將不會進行",
     .accountCreated = "帐户已建立，你的进度已备份",
     .accountCreatedBackupLater = "帐户已建立，你的进度将于下次启动时备份"},
    "输入错误", "输入错误", "Zarvik Apps 专享 +10000 ", "你已經接受", "");

const SetupTexts kEnglish = complete(
    {.title = "Cloud backup account",
     .loginMethod = "Login method",
     .noLogin = "No login",
     .created = "Created",
     .email = "Email",
     .password = "Password",
     .save = "Save",
     .description = "Please input the info above if no Facebook login",
     .notApplicable = " - ",
     .error = "Error",
     .ok = "OK",
     .noNetwork = "No network connection.",
     .credits = "Credits",
     .accept = "Accept",
     .accepted = "Accepted",
     .backupLower = "Your current total score is higher then the backup, no restore will be processed",
     .accountCreated = "Account created: your progress is backed up",
     .accountCreatedBackupLater = "Account created: your progress will be backed up at the next start"},
    "input error", " input error", "Zarvik Apps Exclusive +10000 ", "You got 100000 ", " already");

const LeaderboardTexts kBoardTraditional{"排行榜", "你的最高得分"};
const LeaderboardTexts kBoardSimplified{"排行榜", "你的最高得分"};
const LeaderboardTexts kBoardEnglish{"Leaderboard", "Your High Score"};

}  // namespace

// The code must match exactly: "zh-TW", an empty text or an unknown language gets English.
const SetupTexts& setupTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

// Uses the same codes and fallback as setupTexts; a new language needs a branch in both, or the
// two screens would differ in language.
const LeaderboardTexts& leaderboardTexts(const std::string& lang) {
    if (lang == "zhtw") return kBoardTraditional;
    if (lang == "zhcn") return kBoardSimplified;
    return kBoardEnglish;
}

}  // namespace stallora::account
