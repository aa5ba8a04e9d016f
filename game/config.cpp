// Reading the configuration: one table names every value, its place in the file, its environment
// variable and its kind, so the three sources can never disagree.
#include "game/config.h"

#include <cstdlib>
#include <utility>
#include <string_view>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/json_bounds.h"
#include "platform/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/install_paths.h"

namespace stallora::game {

namespace {

// The configuration is a few hundred bytes and nests two deep.
constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxConfigDepth = 16;

// The kind selects the check in fileValue and envValue and the wording in kindRule, so a new kind
// needs a case in all three switches.
enum class Kind { Text, Url, OptionalUrl, Port, Flag };  // OptionalUrl: a web address or "" for none

struct ConfigEntry {
    const char* section;  // nullptr for a top-level key
    const char* key;
    const char* env;
    Kind kind;
    // The member's type has to match what the kind yields: a string for Text, Url and OptionalUrl,
    // an int for Port, a bool for Flag. The compiler does not check this pairing; a wrong one
    // makes std::get in assign throw.
    std::variant<std::string Config::*, int Config::*, bool Config::*> field;
};

// The defaults, the file and the environment are all handled by looping over this table, so a new
// setting needs its member in Config and one row here. Row order also decides which wrong file
// entry is reported first.
const ConfigEntry kConfigEntries[] = {
    {"cloud", "url", "STALLORA_CLOUD_URL", Kind::Url, &Config::cloudUrl},
    {"cloud", "accessKey", "STALLORA_ACCESS_KEY", Kind::Text, &Config::accessKey},
    {"cloud", "secretKey", "STALLORA_SECRET_KEY", Kind::Text, &Config::secretKey},
    {"cloud", "allowInsecureHttp", "STALLORA_ALLOW_INSECURE_HTTP", Kind::Flag, &Config::allowInsecureHttp},
    {"probe", "host", "STALLORA_PROBE_HOST", Kind::Text, &Config::probeHost},
    {"probe", "port", "STALLORA_PROBE_PORT", Kind::Port, &Config::probePort},
    {nullptr, "leaderboardId", "STALLORA_LEADERBOARD_ID", Kind::Text, &Config::leaderboardId},
    {"facebook", "appId", "STALLORA_FACEBOOK_APP_ID", Kind::Text, &Config::facebookAppId},
    {"facebook", "zarvikAppId", "STALLORA_FACEBOOK_ZARVIK_APP_ID", Kind::Text, &Config::facebookZarvikAppId},
    {"facebook", "standInUrl", "STALLORA_FACEBOOK_STAND_IN_URL", Kind::OptionalUrl, &Config::facebookStandInUrl},
    {"ads", "appIdAndroid", "STALLORA_ADS_APP_ID_ANDROID", Kind::Text, &Config::adsAppIdAndroid},
    {"ads", "appIdOther", "STALLORA_ADS_APP_ID_OTHER", Kind::Text, &Config::adsAppIdOther},
    {"links", "developer", "STALLORA_LINK_DEVELOPER", Kind::Url, &Config::linkDeveloper},
    {"links", "developerMarket", "STALLORA_LINK_DEVELOPER_MARKET", Kind::Url, &Config::linkDeveloperMarket},
    {"links", "partner", "STALLORA_LINK_PARTNER", Kind::Url, &Config::linkPartner},
    {"links", "gameWebHost", "STALLORA_LINK_GAME_WEB_HOST", Kind::Url, &Config::linkGameWebHost},
};

constexpr const char* kDefaultConfigFile = "config/stallora.json";

// Gives the name used in problem lines, such as "cloud.url", or plain "leaderboardId" for a
// top-level key.
std::string entryName(const ConfigEntry& entry) {
    return entry.section ? std::string(entry.section) + "." + entry.key : std::string(entry.key);
}

// The phrase follows an entry or variable name in a problem line. It states the rule without
// quoting the refused value, which might be a key.
const char* kindRule(Kind kind) {
    switch (kind) {
        case Kind::Text: return "must be text";
        case Kind::Url: return "must be an http:// or https:// address";
        case Kind::OptionalUrl: return "must be an http:// or https:// address, or empty";
        case Kind::Port: return "must be a whole number from 1 to 65535";
        case Kind::Flag: return "must be true or false";
    }
    return "";
}

bool isWebAddress(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string_view prefix(scheme);
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// The value a file entry holds, checked against its kind; nothing when it is of the wrong kind.
std::optional<std::variant<std::string, int, bool>> fileValue(Kind kind, const nlohmann::json& v) {
    switch (kind) {
        case Kind::Text:
            if (v.is_string()) return v.get<std::string>();
            break;
        case Kind::Url:
            if (v.is_string() && isWebAddress(v.get<std::string>())) return v.get<std::string>();
            break;
        case Kind::OptionalUrl:
            if (v.is_string() && (v.get<std::string>().empty() || isWebAddress(v.get<std::string>())))
                return v.get<std::string>();
            break;
        case Kind::Port:
            // A quoted "8787" or a fractional 8787.0 is refused, as neither is a JSON integer. The
            // range is tested as long long before narrowing, because 4294976083 cut to a 32-bit
            // int would pass as 8787.
            if (v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 65535) {
                return static_cast<int>(v.get<long long>());
            }
            break;
        case Kind::Flag:
            if (v.is_boolean()) return v.get<bool>();
            break;
    }
    return std::nullopt;
}

// The counterpart of fileValue for values that arrive as text. A Text variable that is set but
// empty is accepted and so blanks the setting, while an empty Url is refused.
std::optional<std::variant<std::string, int, bool>> envValue(Kind kind, const std::string& text) {
    switch (kind) {
        case Kind::Text:
            return text;
        case Kind::Url:
            if (isWebAddress(text)) return text;
            break;
        case Kind::OptionalUrl:
            if (text.empty() || isWebAddress(text)) return text;
            break;
        case Kind::Port: {
            // These tests keep std::stoi from throwing: it gets one to five digits, at most 99999,
            // which fits an int and then fails the range test. Signs and spaces are refused, but
            // leading zeros pass, so "08080" gives 8080.
            if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) break;
            int port = std::stoi(text);
            if (port >= 1 && port <= 65535) return port;
            break;
        }
        case Kind::Flag:
            // Only these exact lower-case spellings count; "TRUE" or "on" yields nothing and ends
            // up as a problem line.
            if (text == "1" || text == "true" || text == "yes") return true;
            if (text == "0" || text == "false" || text == "no") return false;
            break;
    }
    return std::nullopt;
}

void assign(Config& config, const ConfigEntry& entry, const std::variant<std::string, int, bool>& value) {
    std::visit(
        [&](auto member) {
            using Member = std::remove_reference_t<decltype(config.*member)>;
            // The expression config.*member is an lvalue, so decltype gives a reference type;
            // Member strips it to name the variant alternative to take out.
            config.*member = std::get<Member>(value);
        },
        entry.field);
}

// The built-in values in the file's own shape.
nlohmann::json builtInDefaults() {
    Config defaults;
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : kConfigEntries) {
        // Indexing root creates the section at its first row, and later rows of the same section
        // add to it.
        nlohmann::json& holder = entry.section ? root[entry.section] : root;
        std::visit([&](auto member) { holder[entry.key] = defaults.*member; }, entry.field);
    }
    return root;
}

// Applies the whole file or nothing; the problem line names the first wrong entry.
std::optional<std::string> applyFile(Config& config, const std::filesystem::path& path) {
    const std::string where = "Config: " + path.string();
    auto read = platform::storage::readFile(path, kMaxConfigBytes);
    // An oversized file gets its own message; every other failure, a missing file included, shares
    // the next one.
    if (read.status == platform::storage::ReadStatus::TooLarge) return where + " is too large; using built-in defaults";
    if (read.status != platform::storage::ReadStatus::Read) return where + " cannot be read; using built-in defaults";
    platform::JsonRefusal why = platform::JsonRefusal::None;
    auto root = platform::parseJsonBounded(read.content, {kMaxConfigBytes, kMaxConfigDepth}, &why);
    if (root.is_discarded()) {
        return where + " is " + (why == platform::JsonRefusal::Malformed ? std::string("not valid JSON")
                                                                          : platform::describeRefusal(why)) +
               "; using built-in defaults";
    }
    if (!root.is_object()) return where + " is not a JSON object; using built-in defaults";

    // Values go into a copy, so a wrong entry halfway through the table can return at once and
    // leave the caller's config as it was.
    Config result = config;
    for (const auto& entry : kConfigEntries) {
        const nlohmann::json* holder = &root;
        if (entry.section) {
            auto section = root.find(entry.section);
            // An absent section or key keeps the value already in result, so a file may list just
            // the settings it changes. Keys without a table row are not looked at and raise no
            // problem.
            if (section == root.end()) continue;
            if (!section->is_object()) {
                return where + ": \"" + entry.section + "\" must be an object; using built-in defaults";
            }
            holder = &*section;
        }
        auto found = holder->find(entry.key);
        if (found == holder->end()) continue;
        auto value = fileValue(entry.kind, *found);
        // A key that is present but null lands here as well, since no kind accepts null; leaving
        // the key out is the way to keep a default.
        if (!value) {
            return where + ": \"" + entryName(entry) + "\" " + kindRule(entry.kind) + "; using built-in defaults";
        }
        assign(result, entry, *value);
    }
    config = std::move(result);
    return std::nullopt;
}

// The one object behind config() and setConfig(). Being a function-local static, it is built with
// the defaults on first use, whatever the order in which other globals are initialised.
Config& currentConfig() {
    static Config value;
    return value;
}

}  // namespace

EnvLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        // Copies the text, as the buffer getenv points to may change with a later change to the
        // environment. A variable that is set but empty gives an empty string, not nothing.
        return std::string(value);
    };
}

std::optional<std::filesystem::path> defaultConfigFile() {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as no file instead of throwing.
    if (std::filesystem::is_regular_file(kDefaultConfigFile, ec)) return kDefaultConfigFile;
    auto installed = platform::storage::installedDataFolder();
#ifdef STALLORA_SOURCE_DIR
    // A run from the build tree reads the source tree's file and leaves the player's folder alone.
    if (!installed) {
        auto inSource = std::filesystem::path(STALLORA_SOURCE_DIR) / kDefaultConfigFile;
        if (std::filesystem::is_regular_file(inSource, ec)) return inSource;
    }
#endif
    // The installed file is not returned itself; it serves as the template for the player's copy.
    // Without one, userConfigFile falls back to the built-in values.
    return userConfigFile(installed ? std::optional(*installed / "stallora.json") : std::nullopt);
}

std::optional<std::filesystem::path> userConfigFile(const std::optional<std::filesystem::path>& defaults) {
    auto folder = platform::storage::userConfigFolder();
    if (!folder) return std::nullopt;
    auto file = *folder / "stallora.json";
    std::error_code ec;
    // An existing copy is returned as it is, so later changes to the defaults file do not reach it
    // and the player's edits survive.
    if (std::filesystem::is_regular_file(file, ec)) return file;
    // First start: the player's own copy of the defaults, to edit.
    std::filesystem::create_directories(*folder, ec);
    if (defaults && std::filesystem::is_regular_file(*defaults, ec)) {
        // A failed copy is not final: control falls through to writing the built-in values.
        if (std::filesystem::copy_file(*defaults, file, ec)) return file;
    }
    std::string text = builtInDefaults().dump(2) + "\n";
    if (platform::storage::writeWholeFile(file.string(), text) == 0) {
        platform::consoleLine("Config: wrote the defaults to " + file.string());
        return file;
    }
    return std::nullopt;
}

ConfigLoad readConfig(const std::optional<std::filesystem::path>& file, const EnvLookup& env) {
    ConfigLoad load;
    // A file that was passed in replaces the search entirely; if it proves unreadable, the default
    // locations are not tried.
    auto path = file ? file : defaultConfigFile();
    if (path) {
        if (auto problem = applyFile(load.config, *path)) {
            load.problems.push_back(*problem);
        } else {
            // Set only after the whole file was applied, so an empty path beside a problem line
            // means the file contributed nothing.
            load.file = *path;
        }
    } else {
        load.problems.push_back(std::string("Config: no ") + kDefaultConfigFile +
                                " found; using built-in defaults");
    }
    // Runs after the file so that the environment wins: with port 9000 in the file and 9100 in
    // STALLORA_PROBE_PORT, probePort ends as 9100. It also runs when the file was refused.
    for (const auto& entry : kConfigEntries) {
        auto text = env(entry.env);
        if (!text) continue;
        if (auto value = envValue(entry.kind, *text)) {
            assign(load.config, entry, *value);
        } else {
            // Unlike a wrong file entry, a bad variable costs just itself: the setting keeps its
            // earlier value and the loop goes on.
            load.problems.push_back(std::string("Config: ") + entry.env + " " + kindRule(entry.kind) +
                                    "; ignored");
        }
    }
    return load;
}

Config loadConfig(const std::optional<std::filesystem::path>& file) {
    auto load = readConfig(file, processEnvironment());
    for (const auto& line : load.problems) platform::consoleLine(line);
    // The explicit move is needed because load.config is a member, which a plain return would
    // copy.
    return std::move(load.config);
}

// The reference stays bound to the same object, so a caller that keeps it sees the values of a
// later setConfig.
const Config& config() { return currentConfig(); }

void setConfig(Config value) { currentConfig() = std::move(value); }

}  // namespace stallora::game
