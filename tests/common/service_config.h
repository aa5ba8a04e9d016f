// A cloud service's configuration as the tests run it: the test keys and board over a database.
#pragma once

#include <string>

#include "server/service.h"
#include "common/test_keys.h"

namespace stallora::testing {

// The key only the service holds, with which its stand-in issuer signs the Facebook stand-in's
// tokens (the game's own configuration never has it).
inline constexpr const char* kFacebookTokenKey = "facebook-test-key-0123456789abcdef";

inline server::ServiceConfig testServiceConfig(const std::string& database) {
    server::ServiceConfig config{.accessKey = kCloudAccessKey, .secretKey = kCloudSecretKey, .leaderboardId = kCloudBoard,
                                 .dbPath = database};
    config.facebookTokenKey = kFacebookTokenKey;
    config.facebookStandIn = true;
    return config;
}

// Where the game's Facebook stand-in asks a test's service for its tokens.
inline std::string standInIssuerUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/facebook-stand-in/token";
}

}  // namespace stallora::testing
