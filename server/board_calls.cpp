// The calls outside the account: the shared leaderboard and the shop's limited-time discounts.
#include <cmath>

#include "server/api_call.h"
#include "server/store.h"

namespace stallora::server {

ApiReply Api::submitHighScore(Call& call) {
    std::string board = call.requiredText("leaderboardID");
    std::int64_t value = call.requiredNumber("value");
    std::string username = call.requiredText("username");
    if (board != config_.leaderboardId) throw Refusal{404, "unknown leaderboard"};
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    store_.submitScore(board, *account, username, value, clock_.nowMs());
    return doneReply("score submitted");
}

ApiReply Api::leaderboards(Call&) {
    // The leaderboard is public: it answers with or without a session.
    auto list = nlohmann::ordered_json::array();
    for (const ScoreEntry& entry : store_.leaderboard(config_.leaderboardId, config_.leaderboardSize)) {
        list.push_back({{"username", entry.username}, {"value", entry.value}});
    }
    return jsonReply(200, list);
}

ApiReply Api::discount(Call&) {
    // Only the discounts running now: the game applies every entry it is given.
    auto list = nlohmann::ordered_json::array();
    for (const Discount& d : store_.discounts(utcDateTime(clock_.nowMs()))) {
        nlohmann::ordered_json percent;
        if (d.discount == std::floor(d.discount)) {
            percent = static_cast<std::int64_t>(d.discount);
        } else {
            percent = d.discount;
        }
        list.push_back({{"id", d.id}, {"discount", percent}, {"start_time", d.startTime},
                        {"end_time", d.endTime}});
    }
    return jsonReply(200, list);
}

}  // namespace stallora::server
