// Configuration: built-in defaults, the file, the environment, and malformed sources.
#include <fstream>
#include <map>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "game/config.h"
#include "common/console_catcher.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::game {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kRepoConfig = std::filesystem::path(STALLORA_SOURCE_DIR) / "config" / "stallora.json";

// Stands in for the process environment, so a test sees only the variables it lists. A name that
// is not listed gives nullopt, which differs from a variable set to an empty text. The lambda owns
// the map, so the lookup stays valid after this function returns.
EnvLookup envOf(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

// A configuration whose "links" section holds `depth` nested arrays.
const std::string& nestedConfig(std::size_t depth) {
    // Kept for the whole run because the table of malformed files stores c_str() pointers into
    // these texts. Adding another depth to a std::map does not move the texts already in it.
    static std::map<std::size_t, std::string> made;
    auto& text = made[depth];
    // Built once per depth. A depth of 2 gives {"links": [[]]}, so the text grows by two bytes
    // with each level.
    if (text.empty()) text = R"({"links": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    return text;
}

// Each test gets its own fixture object and with it its own temp_, so a file written by one test
// is not found by another.
class ConfigTest : public ::testing::Test {
protected:
    std::filesystem::path writeConfig(const std::string& text) {
        auto path = temp_.path() / "stallora.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before the path is returned. A second call in the same test replaces the earlier
        // text.
        std::ofstream(path) << text;
        return path;
    }
    stallora::testing::TempFolder temp_;
};

TEST_F(ConfigTest, DefaultsPointAtTheLocalServiceAndHoldNoKeyOrId) {
    // A missing file is not fatal: the defaults stand, one problem names the path, and load.file
    // stays empty to show that no file was used.
    auto load = readConfig(temp_.path() / "absent.json", envOf({}));
    const Config& c = load.config;
    EXPECT_EQ(c.cloudUrl, "http://127.0.0.1:8787/g");
    EXPECT_EQ(c.probeHost, "127.0.0.1");
    EXPECT_EQ(c.probePort, 8787);
    EXPECT_FALSE(c.allowInsecureHttp);
    for (const auto* value : {&c.accessKey, &c.secretKey, &c.leaderboardId, &c.facebookAppId,
                              &c.facebookZarvikAppId, &c.adsAppIdAndroid, &c.adsAppIdOther}) {
        EXPECT_EQ(*value, "");
    }
    // rfind with position 0 can match only at the start, so this checks the beginning of the link
    // and leaves the rest open.
    EXPECT_EQ(c.linkDeveloper.rfind("http://127.0.0.1:8787/", 0), 0u);
    ASSERT_EQ(load.problems.size(), 1u);
    EXPECT_THAT(load.problems[0], HasSubstr("absent.json"));
    EXPECT_TRUE(load.file.empty());
}

TEST_F(ConfigTest, TheProjectFileFillsEveryValue) {
    auto load = readConfig(kRepoConfig, envOf({}));
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.file, kRepoConfig);
    // The expected values come from the same file, so editing the project configuration needs no
    // change here. A key missing from it would give null and fail the comparison.
    auto file = nlohmann::json::parse(std::ifstream(kRepoConfig));
    const Config& c = load.config;
    EXPECT_EQ(c.cloudUrl, file["cloud"]["url"]);
    EXPECT_EQ(c.accessKey, file["cloud"]["accessKey"]);
    EXPECT_EQ(c.secretKey, file["cloud"]["secretKey"]);
    EXPECT_EQ(c.allowInsecureHttp, file["cloud"]["allowInsecureHttp"]);
    EXPECT_EQ(c.probeHost, file["probe"]["host"]);
    EXPECT_EQ(c.probePort, file["probe"]["port"]);
    EXPECT_EQ(c.leaderboardId, file["leaderboardId"]);
    EXPECT_EQ(c.facebookAppId, file["facebook"]["appId"]);
    EXPECT_EQ(c.facebookZarvikAppId, file["facebook"]["zarvikAppId"]);
    EXPECT_EQ(c.adsAppIdAndroid, file["ads"]["appIdAndroid"]);
    EXPECT_EQ(c.adsAppIdOther, file["ads"]["appIdOther"]);
    EXPECT_EQ(c.linkDeveloper, file["links"]["developer"]);
    EXPECT_EQ(c.linkDeveloperMarket, file["links"]["developerMarket"]);
    EXPECT_EQ(c.linkPartner, file["links"]["partner"]);
    EXPECT_EQ(c.linkGameWebHost, file["links"]["gameWebHost"]);
}

TEST_F(ConfigTest, APartialFileKeepsDefaultsForTheRestAndIgnoresUnknownKeys) {
    // Three kinds of gap in one file: a section with one of its keys, a section the game does not
    // read, and an empty section. None of them counts as a problem.
    auto path = writeConfig(R"({"probe": {"port": 9000}, "server": {"db": "x.sqlite"}, "links": {}})");
    auto load = readConfig(path, envOf({}));
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.config.probePort, 9000);
    EXPECT_EQ(load.config.probeHost, "127.0.0.1");
    EXPECT_EQ(load.config.cloudUrl, Config().cloudUrl);
}

// One bad value rejects the whole file. Most rows hold a valid accessKey beside the fault, and it
// must be dropped too, or the game would run on a half-read file.
TEST_F(ConfigTest, AMalformedFileKeepsAllDefaultsWithOneClearLine) {
    struct Case { const char* text; const char* names; };
    // Each row pairs a text with the words its problem line must contain. The port rows cover a
    // text, 0, and 70000, which is above the largest port, 65535. The last two rows differ in the
    // bound they meet: 100,000 levels take about 200 KB and fail on depth, while 1,000,000 take
    // about 2 MB and fail on size.
    const Case cases[] = {
        {"{\"cloud\": {\"url\": ", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"cloud": {"accessKey": "k-secret-1"}, "probe": {"port": "80"}})", "probe.port"},
        {R"({"cloud": {"accessKey": "k-secret-1"}, "probe": {"port": 0}})", "probe.port"},
        {R"({"cloud": {"accessKey": "k-secret-1"}, "probe": {"port": 70000}})", "probe.port"},
        {R"({"cloud": {"accessKey": "k-secret-1", "url": "127.0.0.1:8787/g"}})", "cloud.url"},
        {R"({"cloud": {"accessKey": "k-secret-1", "allowInsecureHttp": "yes"}})", "cloud.allowInsecureHttp"},
        {R"({"cloud": {"accessKey": "k-secret-1"}, "leaderboardId": 5})", "leaderboardId"},
        {R"({"cloud": {"accessKey": "k-secret-1"}, "facebook": "418263759102847"})", "\"facebook\""},
        // Nesting that would overflow the stack once copied: refused before a tree is built.
        {nestedConfig(100'000).c_str(), "nested too deep"},
        {nestedConfig(1'000'000).c_str(), "too large"},
    };
    for (const auto& c : cases) {
        auto load = readConfig(writeConfig(c.text), envOf({}));
        EXPECT_EQ(load.config.accessKey, "") << c.text;
        EXPECT_EQ(load.config.probePort, 8787) << c.text;
        ASSERT_EQ(load.problems.size(), 1u) << c.text;
        EXPECT_THAT(load.problems[0], HasSubstr(c.names));
        EXPECT_THAT(load.problems[0], HasSubstr("stallora.json"));
        // The problem line may name the file and the key, but must not repeat the access key found
        // in the file.
        EXPECT_THAT(load.problems[0], Not(HasSubstr("k-secret-1")));
    }
}

// Unlike a bad value in the file, a bad variable is skipped alone: the port and the partner link
// keep their earlier values while the other six variables still apply.
TEST_F(ConfigTest, EnvironmentOverridesTheFileAndBadValuesAreSkipped) {
    auto path = writeConfig(R"({"cloud": {"url": "http://127.0.0.1:8787/g", "accessKey": "from-file"},
                               "probe": {"host": "127.0.0.1", "port": 8787}})");
    auto load = readConfig(path, envOf({
                                     {"STALLORA_CLOUD_URL", "https://cloud.test/g"},
                                     {"STALLORA_ACCESS_KEY", "from-env"},
                                     {"STALLORA_SECRET_KEY", "s-env"},
                                     {"STALLORA_PROBE_HOST", "localhost"},
                                     {"STALLORA_PROBE_PORT", "80x"},
                                     {"STALLORA_LEADERBOARD_ID", "board"},
                                     {"STALLORA_ALLOW_INSECURE_HTTP", "true"},
                                     {"STALLORA_LINK_PARTNER", "ftp://nope"},
                                 }));
    const Config& c = load.config;
    EXPECT_EQ(c.cloudUrl, "https://cloud.test/g");
    EXPECT_EQ(c.accessKey, "from-env");
    EXPECT_EQ(c.secretKey, "s-env");
    EXPECT_EQ(c.probeHost, "localhost");
    EXPECT_EQ(c.probePort, 8787);
    EXPECT_EQ(c.leaderboardId, "board");
    EXPECT_TRUE(c.allowInsecureHttp);
    EXPECT_EQ(c.linkPartner, Config().linkPartner);
    // The problems come in a fixed order, the port before the partner link, so the two checks
    // below can use their positions.
    ASSERT_EQ(load.problems.size(), 2u);
    EXPECT_THAT(load.problems[0], HasSubstr("STALLORA_PROBE_PORT"));
    EXPECT_THAT(load.problems[1], HasSubstr("STALLORA_LINK_PARTNER"));
}

TEST_F(ConfigTest, LoadConfigPrintsProblemsAndReadsTheProcessEnvironment) {
    stallora::testing::ScopedEnv port("STALLORA_PROBE_PORT", "9100");
    stallora::testing::ConsoleCatcher console;
    Config c = loadConfig(writeConfig("{oops"));
    // The file is malformed and falls back to defaults, yet the variable still applies on top of
    // them: 9100, not 8787.
    EXPECT_EQ(c.probePort, 9100);
    EXPECT_THAT(console.text(), HasSubstr("is not valid JSON; using built-in defaults\n"));
}

TEST(ConfigGlobal, SetConfigIsWhatTheGameReads) {
    Config c;
    c.probePort = 4242;
    setConfig(c);
    EXPECT_EQ(config().probePort, 4242);
    // The configuration is shared by the whole process, so the defaults are put back for the tests
    // that run after this one.
    setConfig(Config());
}

}  // namespace
}  // namespace stallora::game
