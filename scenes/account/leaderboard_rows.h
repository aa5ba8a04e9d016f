// The leaderboard screen's rows, apart from its view: the lines of a leaderboard answer.
#pragma once

#include <string>
#include <vector>

namespace stallora::account {

// One line per entry of the answer's JSON list, in the order received: "1. player42 - 980".
// An answer that is not a JSON list gives no lines.
std::vector<std::string> leaderboardLines(const std::string& response);

// "Your High Score: 980".
std::string ownHighScoreLine(const std::string& label, long long highScore);

}  // namespace stallora::account
