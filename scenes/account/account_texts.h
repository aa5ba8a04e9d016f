// The texts of the account screen and the leaderboard screen in the three languages. Every
// code but "zhtw" and "zhcn" reads English.
#pragma once

#include <string>

namespace stallora::account {

struct SetupTexts {
    std::string title;
    std::string loginMethod;
    std::string noLogin;
    std::string created;
    std::string email;
    std::string password;
    std::string save;
    std::string description;
    std::string notApplicable;
    std::string error;
    std::string emailError;
    std::string passwordError;
    std::string ok;
    std::string noNetwork;
    std::string credits;
    std::string accept;
    std::string accepted;
    std::string bonusTitle;
    std::string bonusTaken;
    std::string backupLower;
    std::string accountCreated;             // a new account took the progress and backed it up
    std::string accountCreatedBackupLater;  // the same, its backup left to the next start
};
const SetupTexts& setupTexts(const std::string& lang);

struct LeaderboardTexts {
    std::string title;
    std::string ownHighScore;
};
const LeaderboardTexts& leaderboardTexts(const std::string& lang);

// The word for a Facebook login, the same in every language.
inline constexpr const char* kFacebookWord = "Facebook";

}  // namespace stallora::account
