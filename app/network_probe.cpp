// The probe of the configured host; the one call of the game that may block, briefly.
#include "app/network_probe.h"

#include "app/config.h"
#include "platform/net/tcp_probe.h"

namespace stallora::app {

bool testNetworkConnection() {
    return platform::net::tcpProbe(config().probeHost, config().probePort);
}

}  // namespace stallora::app
