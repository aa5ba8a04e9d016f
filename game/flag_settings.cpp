#include "game/flag_settings.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string>

#include "game/ad_banner.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/test_banner.h"
#include "platform/services/ads.h"

namespace stallora::game {

namespace {
std::optional<bool> parseBool(const std::string& value) {
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    return std::nullopt;
}

std::optional<long long> parseWhole(const std::string& value) {
    long long n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return n;
}

std::function<bool(const std::string&)> boolFlag(std::function<void(bool)> apply) {
    return [apply = std::move(apply)](const std::string& value) {
        auto b = parseBool(value);
        if (b) apply(*b);
        return b.has_value();
    };
}
}  // namespace

void registerFlags(platform::automation::Flags& flags) {
    flags.define("sound", boolFlag(setSound));
    flags.define("testApp", boolFlag(setTestApp));
    flags.define("debug_store", boolFlag([](bool on) { globals().debug_store = on; }));
    flags.define("store_open", boolFlag([](bool on) { globals().store_open = on; }));
    flags.define("have_ads", boolFlag([](bool on) {
        globals().have_ads = on;
        // Screens show ads only once the network is initialised, as start-up would have done.
        if (on && !platform::services::ads().initialised()) initAds();
    }));
    flags.define("level", [](const std::string& value) {
        auto n = parseWhole(value);
        if (!n || *n < 1 || *n > 13) return false;
        globals().level = int(*n);
        return true;
    });
    flags.define("score", [](const std::string& value) {
        auto n = parseWhole(value);
        if (n) globals().score = *n;
        return n.has_value();
    });
    // A fresh random source from this seed: the draws of what follows (a level's orders) no
    // longer depend on how many the screens before it used.
    flags.define("seed", [](const std::string& value) {
        auto n = parseWhole(value);
        if (!n || *n < 0) return false;
        seedGameRandom(static_cast<std::uint64_t>(*n));
        return true;
    });
}

}  // namespace stallora::game
