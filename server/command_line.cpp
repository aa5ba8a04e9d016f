/*
 * Turns the argument list into one CommandLine in a single pass from left to right. An option with
 * a value uses up the argument after it, and whatever is neither an option nor a value is kept in
 * order as the words of a command. The first argument that cannot be read ends the pass, and
 * nothing gathered before it is returned.
 */
#include "server/command_line.h"

#include "server/form.h"

namespace stallora::server {

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
    CommandLine line;
    auto fail = [&](const std::string& why) -> std::optional<CommandLine> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the argument is used up, even one that starts with
        // "--"; null means the line ended.
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (arg == "--version") {
            line.version = true;
        } else if (arg == "--metrics") {
            const std::string* v = value();
            if (!v) return fail("--metrics needs [HOST:]PORT");
            // Splitting at the last colon keeps an IPv6 host whole: "[::1]:9187" gives "[::1]",
            // whose brackets are dropped below. A bare "9187" takes the default host, and ":9187"
            // is refused for its empty one.
            auto colon = v->rfind(':');
            std::string host = colon == std::string::npos ? "127.0.0.1" : v->substr(0, colon);
            auto port = parseDigits(colon == std::string::npos ? *v : v->substr(colon + 1), 5);
            if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
            if (host.empty() || !port || *port > 65535) return fail("--metrics needs [HOST:]PORT, such as 127.0.0.1:9187");
            line.metricsHost = host;
            line.metricsPort = *port;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--facebook-stand-in") {
            line.facebookStandIn = true;
        } else if (arg == "--config" || arg == "--service-config" || arg == "--db" || arg == "--host" || arg == "--port" || arg == "--web") {
            const std::string* v = value();
            if (!v) return fail(arg + " needs a value");
            if (arg == "--config") line.configPath = *v;
            if (arg == "--service-config") line.serviceConfigPath = *v;
            if (arg == "--db") line.dbPath = *v;
            if (arg == "--host") line.host = *v;
            if (arg == "--web") line.webDir = *v;
            if (arg == "--port") {
                auto port = parseDigits(*v, 5);
                if (!port || *port > 65535) return fail("--port needs a number from 0 to 65535");
                line.port = *port;
            }
        } else if (arg == "--limit") {
            // Belongs to "leaderboard show"; kept with the command's words.
            line.words.push_back(arg);
            // A missing value is no error here; "--limit" is then simply the last word.
            if (const std::string* v = value()) line.words.push_back(*v);
        } else if (arg.rfind("--", 0) == 0) {
            // Only a double dash is refused as unknown: "-x" ends up among the words.
            return fail("unknown option " + arg);
        } else {
            line.words.push_back(arg);
        }
    }
    return line;
}

}  // namespace stallora::server
