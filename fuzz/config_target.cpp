// config/stallora.json holds the input. Whatever it is: reading never crashes, a file with any
// problem leaves every default as it was (the whole file or nothing) with one line, and no line
// ever shows a key's value.
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "game/config.h"
#include "platform/json_bounds.h"
#include "platform/storage/file_io.h"

namespace stallora::fuzz {

namespace {

bool sameAsDefaults(const game::Config& c) {
    const game::Config d;
    return c.cloudUrl == d.cloudUrl && c.accessKey == d.accessKey && c.secretKey == d.secretKey &&
           c.allowInsecureHttp == d.allowInsecureHttp && c.probeHost == d.probeHost && c.probePort == d.probePort &&
           c.leaderboardId == d.leaderboardId && c.facebookAppId == d.facebookAppId &&
           c.facebookZarvikAppId == d.facebookZarvikAppId && c.adsAppIdAndroid == d.adsAppIdAndroid &&
           c.adsAppIdOther == d.adsAppIdOther && c.linkDeveloper == d.linkDeveloper &&
           c.linkDeveloperMarket == d.linkDeveloperMarket && c.linkPartner == d.linkPartner &&
           c.linkGameWebHost == d.linkGameWebHost;
}

// A key's value worth hiding, shaped like a real one (hex, 12 or more): any shorter or wordier
// text could stand in a line by chance.
std::string secretIn(const nlohmann::json& root, const char* key) {
    if (!root.is_object() || !root.contains("cloud") || !root["cloud"].is_object()) return "";
    const auto& cloud = root["cloud"];
    auto found = cloud.find(key);
    if (found == cloud.end() || !found->is_string()) return "";
    const auto& text = found->get_ref<const std::string&>();
    bool hex = text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    return hex && text.size() >= 12 ? text : "";
}

}  // namespace

int configFile(const std::uint8_t* data, std::size_t size) {
    const auto path = sandbox() / "stallora.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::storage::writeWholeFile(path, text);
    const game::EnvLookup noEnvironment = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    game::ConfigLoad load = game::readConfig(path, noEnvironment);

    require(load.problems.size() <= 1, "at most one problem line for the file");
    if (!load.problems.empty()) require(sameAsDefaults(load.config), "a file with a problem changes nothing");
    const nlohmann::json root = platform::parseJsonBounded(text);
    for (const char* key : {"accessKey", "secretKey"}) {
        const std::string secret = secretIn(root, key);
        if (secret.empty()) continue;
        for (const auto& line : load.problems) require(line.find(secret) == std::string::npos, "a key in a line");
    }
    return 0;
}

}  // namespace stallora::fuzz
