// The calls outside the account: the shared leaderboard and the shop's limited-time discounts.
#include <cmath>

#include "server/api_call.h"
#include "server/profile_fields.h"
#include "server/store.h"

namespace stallora::server {

void Api::submitHighScore(const CallPtr& call) {
    std::string board = call->requiredText("leaderboardID");
    std::int64_t value = call->requiredNumber("value");
    std::string username = call->requiredText("username");
    if (value < 0 || value > kMaxLevelScore) {
        throw Refusal{400, "value must be from 0 to " + std::to_string(kMaxLevelScore)};
    }
    if (board != config_.leaderboardId) throw Refusal{404, "unknown leaderboard"};
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    store_.submitScore(board, *account, username, value, clock_.nowMs(),
                       [call](std::exception_ptr error, bool) {
                           call->afterWrite(error, [&] { call->answer(doneReply("score submitted")); });
                       });
}

void Api::leaderboards(const CallPtr& call) {
    // The leaderboard is public: it answers with or without a session. The answer is built once
    // per change of the board, whichever replica the change came through.
    std::int64_t version = store_.leaderboardVersion(config_.leaderboardId);
    {
        std::lock_guard lock(boardMutex_);
        if (version == boardVersion_) {
            ApiReply built = textReply(200, boardBody_);
            built.contentType = "application/json";
            return call->answer(std::move(built));
        }
    }
    auto list = nlohmann::ordered_json::array();
    for (const ScoreEntry& entry : store_.leaderboard(config_.leaderboardId, config_.leaderboardSize)) {
        list.push_back({{"username", entry.username}, {"value", entry.value}});
    }
    ApiReply reply = jsonReply(200, list);
    {
        std::lock_guard lock(boardMutex_);
        if (version > boardVersion_) {
            boardVersion_ = version;
            boardBody_ = reply.body;
        }
    }
    call->answer(std::move(reply));
}

void Api::discount(const CallPtr& call) {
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
    call->answer(jsonReply(200, list));
}

}  // namespace stallora::server
