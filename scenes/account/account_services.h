// What the login, account and leaderboard screens talk through: the cloud client and the
// connectivity probe. The game leaves both empty (the shared cloud() client and
// testNetworkConnection); tests hand in their own client and probe.
#pragma once

#include <functional>
#include <string>

#include "cloud/cloud_client.h"

namespace stallora::account {

struct AccountServices {
    cloud::CloudClient* client = nullptr;
    std::function<bool()> networkReachable;

    cloud::CloudClient& cloud() const;
    bool reachable() const;
};

// The two service keys every init of these screens passes.
const std::string& accessKey();
const std::string& secretKey();

// Switches the client's debug log off (nothing of the account may reach the console) and
// registers the listener with the service keys.
void initQuietly(cloud::CloudClient& client, cloud::CloudListener listener);

}  // namespace stallora::account
