// Start-up of the configuration and the saved records.
#include "app/startup_state.h"

#include "app/command_line.h"
#include "game/config.h"
#include "platform/log.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"

namespace stallora::app {

void setUpConfigAndRecords(int argc, const char* const* argv) {
    std::optional<std::filesystem::path> configFile;
    if (auto value = optionValue(argc, argv, "--config")) configFile = *value;
    game::setConfig(game::loadConfig(configFile));

    if (auto documents = optionValue(argc, argv, "--documents")) {
        platform::storage::setDocumentsFolder(*documents);
    }
    platform::storage::setCredentialStore(platform::storage::openPlatformCredentialStore());
    platform::consoleLine("Credential store: " + platform::storage::credentialStore().kind());
}

}  // namespace stallora::app
