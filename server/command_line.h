// The command line of stallora-cloud: the service's options, an administration command's words,
// and --help wherever it appears.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stallora::server {

struct CommandLine {
    std::optional<std::string> configPath;         // --config, else defaultServiceConfigPath()
    std::optional<std::string> serviceConfigPath;  // --service-config: the service's own, over it
    bool facebookStandIn = false;                  // --facebook-stand-in: development only
    std::optional<std::string> dbPath;
    std::optional<std::string> host;
    std::optional<int> port;
    std::optional<std::string> webDir;  // --web DIR: the browser build's page and files
    // --metrics [HOST:]PORT: the Prometheus listener (HOST defaults to 127.0.0.1).
    std::optional<std::string> metricsHost;
    std::optional<int> metricsPort;
    bool help = false;
    bool version = false;
    std::vector<std::string> words;  // an administration command and its arguments
};

// Nothing, with the reason in *error, when the line cannot be read.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string* error);

}  // namespace stallora::server
