// The probe of the configured host; the one call of the game that may block, briefly.
#include "game/network_probe.h"

#include "game/config.h"
#include "platform/net/connectivity.h"

namespace stallora::game {

bool testNetworkConnection() {
    return platform::net::probeConnectivity(config().probeHost, config().probePort);
}

}  // namespace stallora::game
