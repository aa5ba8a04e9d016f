/*
 * Picks the results screen's wording by language code and assembles the feed story from the same
 * code. Any code not matched falls through to English in both lookups, so the screen and the story
 * agree on the language. The tables are constants filled by position, and the lookup hands out a
 * reference to them rather than a copy.
 */
#include "scenes/level/results_texts.h"

#include "scenes/level/results_rules.h"

namespace stallora::level {

namespace {
// Values follow the field order of ResultsTexts; a field added or moved there must be moved in all
// three tables.
const ResultsTexts kTraditional{"得 分",        "金 幣",  "分享到 Facebook", "再 玩", "離 開",
                                "上載最高得分", "上載中...", "顯示名稱",        "重 試"};
const ResultsTexts kSimplified{"得 分",        "金 币",  "分享到 Facebook", "再 玩", "离 开",
                               "上载最高得分", "上載中...", "显示名称",        "重 试"};
const ResultsTexts kEnglish{"Score",  "Credits",           "Share To Facebook", "Restart", "Exit",
                            "Submit High Score", "Submitting...", "Display Name", "Retry"};

struct StoryTexts {
    const char* before;  // the message runs before + grouped score + after
    const char* after;
    const char* name;
};
const StoryTexts kStoryTraditional{"剛在 Stallora 得到了 ", " 分!", "快下載 Stallora 跟我一齊玩吧！"};
const StoryTexts kStorySimplified{"刚在 Stallora 得到了 ", " 分!", "快下载 Stallora 跟我一起玩吧！"};
const StoryTexts kStoryEnglish{"Just scored a ", " on Stallora!", "Download Stallora to Compete with Me!"};

// Drops every trailing slash before adding one, so "host//" and "icon_90.png" give
// "host/icon_90.png".
std::string onHost(std::string host, const std::string& file) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/" + file;
}
}  // namespace

const ResultsTexts& resultsTexts(const std::string& lang) {
    if (lang == "zhtw") return kTraditional;
    if (lang == "zhcn") return kSimplified;
    return kEnglish;
}

FeedStory feedStory(const std::string& lang, long long score, const std::string& gameWebHost) {
    const StoryTexts& t = lang == "zhtw" ? kStoryTraditional : lang == "zhcn" ? kStorySimplified : kStoryEnglish;
    FeedStory story;
    // In English, 1234567 reads "Just scored a 1,234,567 on Stallora!"; the spaces around the
    // number belong to the table's strings.
    story.message = t.before + groupedScore(score) + t.after;
    story.name = t.name;
    story.caption = "Stallora";
    story.description = t.name;
    story.link = onHost(gameWebHost, "index.php?from=app");
    story.picture = onHost(gameWebHost, "icon_90.png");
    return story;
}

}  // namespace stallora::level
