// stallora-cloud: runs the local cloud service until SIGINT or SIGTERM, or one administration
// command on its database.
#include <signal.h>

#include <filesystem>
#include <iostream>

#include "server/admin.h"
#include "server/command_line.h"
#include "server/config.h"
#include "server/console.h"
#include "server/database_owner.h"
#include "server/service.h"
#include "server/store.h"

using namespace stallora::server;

// Settings come from the files first and from the command line after, so an option given there
// wins. The exit status is 0 after a normal stop, 2 for a command line that does not parse, 1 for
// a failure met here, and whatever runAdmin returns for an administration command.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = parseCommandLine(args, &error);
    if (!line) {
        std::cerr << "stallora-cloud: " << error << "\n\n" << *adminHelp({});
        return 2;
    }
    // Version and help are answered before any configuration is read, so they work even where the
    // configuration is broken.
    if (line->version) {
        std::cout << "stallora-cloud " << STALLORA_VERSION << '\n';
        return 0;
    }
    if (line->help) {
        auto help = adminHelp(line->words);
        std::cout << help.value_or(*adminHelp({}));
        return 0;
    }
    try {
        // value_or has its argument evaluated first, so the default path is looked for even when
        // the command line names one.
        const std::string configPath = line->configPath.value_or(defaultServiceConfigPath(
            [](const std::string& path) { return std::filesystem::exists(path); }));
        ConfigFiles files;
        files.game = configPath;
        files.service = line->serviceConfigPath.value_or(defaultOwnConfigPath(configPath));
        // A service file named on the command line is marked required; the default path is not.
        files.serviceRequired = line->serviceConfigPath.has_value();
        // The last argument is true only when no command was given, that is, when the service
        // itself will run.
        ServiceConfig config = loadServiceConfig(files, processEnv, line->words.empty());
        for (const std::string& file : config.secretFiles) {
            if (auto warning = readableByOthersWarning(file)) std::cerr << "stallora-cloud: " << *warning << '\n';
        }
        config.facebookStandIn = line->facebookStandIn;
        // The option is applied before the empty test, so the default path and the folders made
        // for it come into play only when neither source names a database.
        if (line->dbPath) config.dbPath = *line->dbPath;
        if (config.dbPath.empty()) {
            config.dbPath = defaultDatabasePath();
            // Folders made here hold players' data: only their owner may look inside.
            namespace fs = std::filesystem;
            fs::path folder = fs::path(config.dbPath).parent_path();
            std::vector<fs::path> missing;
            // Missing folders are collected before they are created, because afterwards they
            // cannot be told from the old ones. With only /a present, /a/b/c/x.db collects /a/b/c
            // and then /a/b, and /a keeps its permissions.
            for (fs::path at = folder; !at.empty() && !fs::exists(at); at = at.parent_path()) {
                missing.push_back(at);
            }
            fs::create_directories(folder);
            for (const fs::path& made : missing) fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace);
        }
        becomeDatabaseOwner(config.dbPath);
        if (line->host) config.host = *line->host;
        if (line->port) config.port = *line->port;
        if (line->webDir) {
            if (!std::filesystem::is_directory(*line->webDir))
                throw std::runtime_error("--web " + *line->webDir + " is not a folder (build it with scripts/build-web.sh)");
            config.webDir = *line->webDir;
        }

        if (!line->words.empty()) {
            // A mistyped --db must not quietly become a new, empty database.
            if (auto missing = missingDatabase(config.dbPath)) {
                errorLine(*missing);
                return 1;
            }
            Store store(config.dbPath);
            return runAdmin(line->words, store, config.leaderboardId, std::cout, std::cerr);
        }

        // Worker threads inherit this mask, so the signals reach only the sigwait below.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        // Blocking comes before Service is built, since a thread takes its mask when it is
        // created. A signal that arrives during startup stays pending, and sigwait then returns at
        // once.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        Service service(config);
        std::string why;
        if (!service.start(config.host, config.port, &why)) {
            errorLine("cannot listen on " + config.host + ':' + std::to_string(config.port) + ": " + why);
            return 1;
        }
        // The parser must set metricsHost whenever it sets metricsPort, as only the port is tested
        // here. On failure the return destroys the service already started.
        if (line->metricsPort && !service.startMetrics(*line->metricsHost, *line->metricsPort, &why)) {
            errorLine("cannot listen on " + *line->metricsHost + ':' + std::to_string(*line->metricsPort) +
                      " for --metrics: " + why);
            return 1;
        }
        // Written without waiting long for room: nobody may be reading standard output.
        outputLine("serving http://" + config.host + ':' + std::to_string(service.port()) + "/g with database " +
                   service.store().describe());
        if (line->metricsPort)
            outputLine("serving /metrics at http://" + *line->metricsHost + ':' + std::to_string(service.metricsPort()) +
                       "/metrics");
        if (!config.webDir.empty())
            outputLine("serving the browser build from " + config.webDir + " at http://" + config.host + ':' +
                       std::to_string(service.port()) + "/");
        int received = 0;
        sigwait(&stopSignals, &received);
        outputLine(std::string("stopping on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
        service.stop();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "stallora-cloud: " << e.what() << '\n';
        return 1;
    }
}
