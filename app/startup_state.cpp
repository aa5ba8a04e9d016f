// Start-up of the configuration and the saved records.
#include "app/startup_state.h"

#include "app/command_line.h"
#include "game/config.h"
#include "game/network_probe.h"
#include "platform/log.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"

namespace stallora::app {

void setUpConfigAndRecords(int argc, const char* const* argv) {
    std::optional<std::filesystem::path> configFile;
    if (auto value = optionValue(argc, argv, "--config")) configFile = *value;
    game::setConfig(game::loadConfig(configFile));
    // The start-up probe: a player without the service learns why the online screens will fail.
    if (!game::testNetworkConnection()) {
        platform::consoleLine("Cloud: the service at " + game::config().cloudUrl + " cannot be reached (" +
                              game::config().probeHost + ":" + std::to_string(game::config().probePort) +
                              "); the online screens will say so until it can");
    }

    if (auto documents = optionValue(argc, argv, "--documents")) {
        platform::storage::setDocumentsFolder(*documents);
    }
    platform::storage::setCredentialStore(platform::storage::openPlatformCredentialStore());
    platform::consoleLine("Credential store: " + platform::storage::credentialStore().kind());
}

}  // namespace stallora::app
