// The keys and the leaderboard the tests' cloud services and games share.
#pragma once

namespace stallora::testing {

inline constexpr const char* kCloudAccessKey = "0123456789abcdef0123456789abcdef01234567";
inline constexpr const char* kCloudSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
inline constexpr const char* kCloudBoard = "0123456789abcdef01234567";

}  // namespace stallora::testing
