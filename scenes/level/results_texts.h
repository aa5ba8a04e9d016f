// The results screen's texts in the three languages, and the feed story the share posts.
#pragma once

#include <string>

namespace stallora::level {

struct ResultsTexts {
    std::string scoreLabel;
    std::string creditsLabel;
    std::string share;
    std::string restart;
    std::string exit;
    std::string submit;
    std::string submitBusy;
    std::string entryLabel;
    std::string retry;
};

// By language code; every code but "zhtw" and "zhcn" reads English.
const ResultsTexts& resultsTexts(const std::string& lang);

// The suffixes a refused display name adds to the entry label (the same in every language).
inline constexpr const char* kNotValidSuffix = " (Not valid)";
inline constexpr const char* kTooShortSuffix = " (>3)";
inline constexpr const char* kTooLongSuffix = " (<100)";

// The alert after a share, in every language.
inline constexpr const char* kShareAlertTitle = "Facebook";
inline constexpr const char* kShareAlertText = "You score has been shared";
inline constexpr const char* kShareAlertButton = "OK";

struct FeedStory {
    std::string message;
    std::string name;
    std::string caption;
    std::string description;
    std::string link;
    std::string picture;
};

// The story a share posts to "me/feed": the grouped score in the language's sentence, and the
// game's page and 90-pixel icon on its web host.
FeedStory feedStory(const std::string& lang, long long score, const std::string& gameWebHost);

}  // namespace stallora::level
