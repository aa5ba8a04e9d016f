// A cloud service's configuration as the tests run it: the test keys and board over a database.
#pragma once

#include <string>

#include "server/service.h"
#include "common/test_keys.h"

namespace stallora::testing {

inline server::ServiceConfig testServiceConfig(const std::string& database) {
    return {.accessKey = kCloudAccessKey, .secretKey = kCloudSecretKey, .leaderboardId = kCloudBoard, .dbPath = database};
}

}  // namespace stallora::testing
