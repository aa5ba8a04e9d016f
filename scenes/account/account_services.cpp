/*
 * Picks between the handed-in client or probe and the game's own at each call, and reads the keys
 * from the globals.
 */
#include "scenes/account/account_services.h"

#include "game/globals.h"
#include "game/network_probe.h"

namespace stallora::account {

cloud::CloudClient& AccountServices::cloud() const { return client ? *client : cloud::cloud(); }

// Tested before the call, because calling an empty std::function throws.
bool AccountServices::reachable() const { return networkReachable ? networkReachable() : game::testNetworkConnection(); }

const std::string& accessKey() { return game::globals().NIMBRA_Access_Key; }
const std::string& secretKey() { return game::globals().NIMBRA_Secret_Key; }

void initQuietly(cloud::CloudClient& client, cloud::CloudListener listener) {
    // Set before init, so that init already runs with the log off.
    client.debugEnabled = false;
    client.init(accessKey(), secretKey(), std::move(listener));
}

}  // namespace stallora::account
