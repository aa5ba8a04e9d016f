// `testNetworkConnection`: the connectivity probe screens make before their cloud calls.
#pragma once

namespace stallora::game {

// True when a TCP connection to the configured probe host and port can be made (bounded wait).
bool testNetworkConnection();

}  // namespace stallora::game
