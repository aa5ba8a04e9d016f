// The fields of a player's profile as the game sends and reads them: the three numbers, the
// texts, and the 37 purchase and level flags. One table, read by the store and the handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace stallora::server {

// Store items (sent with the "store_" prefix) then levels, in the order the game sends them.
inline constexpr std::array<std::string_view, 37> kProfileFlags = {
    "store_rice", "store_noodle", "store_spatula", "store_wok", "store_wok2", "store_wok3",
    "store_wok4", "store_wok5", "store_wok6", "store_wok7", "store_wok8", "store_wok9",
    "store_spatula3", "store_spatula4", "store_spatula5", "store_spatula6", "store_spatula7",
    "store_spatula8", "store_spatula9", "store_spatula10", "store_knife2", "store_rice_clam",
    "store_rice_shrimp", "store_rice_lobster", "store_noodle_clam", "store_noodle_shrimp",
    "store_noodle_lobster", "level3", "level4", "level5", "level7", "level8", "level9",
    "level10", "level11", "level12", "level13"};

// Whole-number fields of a backup and the wire names they travel under.
inline constexpr std::array<std::string_view, 3> kProfileNumbers = {"totalScore", "points",
                                                                     "highScore"};

// Parameters are short: 100 bytes, except names, which are counted in characters (a name of 40
// Chinese characters is 120 bytes), and the Facebook access token.
inline constexpr std::size_t kMaxTextBytes = 100;
inline constexpr std::size_t kMaxNameCharacters = 100;
inline constexpr std::size_t kMaxAccessTokenBytes = 200;
// The parameters that are names a person chose, shown to other players or to the administrator.
inline constexpr std::array<std::string_view, 5> kNameParams = {"username", "first_name", "last_name",
                                                                "fbusername", "email"};

// The most one level can pay, with a wide margin. A cooking level lasts at most 340 ticks (level
// 13 with every tool runs 254 s; a cockroach comes at most every 21 ticks and each one squashed
// adds 5: 254 + 5 + 5 * T / 21 >= T gives T <= 340). At most one order is placed per tick and
// the dearest dish pays 300, so a level earns at most 340 * 300 = 102,000 before the final
// factor of at most 2.15: 219,300. The signing level pays less. High scores and leaderboard
// values are refused outside 0 to this.
inline constexpr std::int64_t kMaxLevelScore = 1'000'000;
// A total score is the sum of every level played (a level may also lose money): a million
// levels at the most one can pay, either way.
inline constexpr std::int64_t kMaxTotalScore = 1'000'000 * kMaxLevelScore;
// Credits a backup may carry: the largest credit pack is 1,000,000 and a level pays a tenth of
// its score, so a billion is a thousand of the largest packs.
inline constexpr std::int64_t kMaxCredits = 1'000'000'000;

bool isProfileFlag(std::string_view name);

}  // namespace stallora::server
