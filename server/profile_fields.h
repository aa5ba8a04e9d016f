// The fields of a player's profile as the game sends and reads them: the three numbers, the
// texts, and the 37 purchase and level flags. One table, read by the store and the handlers.
#pragma once

#include <array>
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

inline constexpr std::size_t kMaxTextBytes = 100;

bool isProfileFlag(std::string_view name);

}  // namespace stallora::server
