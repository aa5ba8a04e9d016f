// Decoding of what arrives: form texts, UTF-8, whole numbers, Basic headers, configuration.
#include <gtest/gtest.h>

#include <fstream>

#include "cloud_fixture.h"
#include "game_peer.h"
#include "server/admin.h"
#include "server/command_line.h"
#include "server/config.h"
#include "server/form.h"
#include "server/postgres_connection.h"
#include "server/secrets.h"
#include "server/sql.h"

namespace stallora::server::testing {
namespace {

TEST(Form, DecodesWhatTheGameEncodes) {
    for (const std::string& text : {std::string("a b"), std::string("a.b@c-d_e~f"),
                                    std::string("line\nbreak"), std::string("\xC3\xA9\xE5\x90\x8D"),
                                    std::string("100% & = + ?"), std::string()}) {
        auto params = parseForm("k=" + gameEncode(text) + "&mode=x");
        ASSERT_TRUE(params);
        ASSERT_EQ(params->size(), 2u);
        std::string expected = text;
        for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 2)) {
            expected.insert(at, "\r");
        }
        EXPECT_EQ((*params)[0].second, expected);
    }
}

TEST(Form, KeepsEmptyValuesAndRefusesBrokenEscapes) {
    auto params = parseForm("login=&flag&&x=1");
    ASSERT_TRUE(params);
    ASSERT_EQ(params->size(), 3u);
    EXPECT_EQ((*params)[0], std::make_pair(std::string("login"), std::string()));
    EXPECT_EQ((*params)[1].first, "flag");
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "=value", "%=1"}) {
        EXPECT_FALSE(parseForm(bad)) << bad;
    }
}

TEST(Form, Utf8) {
    struct Case { std::string text; bool valid; };
    const std::vector<Case> cases = {
        {"plain", true}, {"\xE5\xBB\x9A\xE5\xB8\xAB", true}, {"\xF0\x9F\x8D\x9C", true},
        {"\xC3", false}, {"\x80", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {std::string("a\0b", 3), false}, {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

TEST(Form, WholeNumbers) {
    EXPECT_EQ(parseWholeNumber("0"), 0);
    EXPECT_EQ(parseWholeNumber("-250"), -250);
    EXPECT_EQ(parseWholeNumber("999999999999999999"), 999999999999999999LL);
    for (const char* bad : {"", "-", "1e3", " 1", "1 ", "+1", "0x10", "1.0", "9999999999999999999"}) {
        EXPECT_FALSE(parseWholeNumber(bad)) << bad;
    }
}

TEST(Secrets, BasicHeaderAndComparison) {
    initSecrets();
    auto keys = parseBasicAuth("Basic " + std::string("YWNjZXNzOnNlY3JldDpwYXJ0"));  // access:secret:part
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->first, "access");
    EXPECT_EQ(keys->second, "secret:part");
    for (const char* bad : {"", "Basic ", "Bearer YWNjZXNzOnNlY3JldA==", "Basic !!!", "Basic YWJj"}) {
        EXPECT_FALSE(parseBasicAuth(bad)) << bad;
    }
    EXPECT_TRUE(sameSecret("abc", "abc"));
    EXPECT_FALSE(sameSecret("abc", "abd"));
    EXPECT_FALSE(sameSecret("abc", "abcd"));
    // The header made for keys is the one parsed back into them; a known secret matches only itself.
    EXPECT_EQ(basicAuthHeader("access", "secret:part"), "Basic YWNjZXNzOnNlY3JldDpwYXJ0");
    KnownSecret known("Basic YWNjZXNzOnNlY3JldDpwYXJ0");
    EXPECT_TRUE(known.matches("Basic YWNjZXNzOnNlY3JldDpwYXJ0"));
    for (const char* other : {"", "basic YWNjZXNzOnNlY3JldDpwYXJ0", "Basic YWNjZXNzOnNlY3JldDpwYXJ1"}) {
        EXPECT_FALSE(known.matches(other)) << other;
    }
    std::string hash = hashPassword("wok123", HashCost::Minimum);
    EXPECT_TRUE(verifyPassword(hash, "wok123"));
    EXPECT_FALSE(verifyPassword(hash, "wok124"));
    EXPECT_NE(randomHex(16), randomHex(16));
}

TEST(Secrets, DatabaseAddressesAreShownWithoutTheirPassword) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://cloud:s3cret@db.lan:5432/stallora", "postgresql://cloud:***@db.lan:5432/stallora"},
        {"postgresql://cloud@db.lan/stallora?password=s3cret&sslmode=require",
         "postgresql://cloud@db.lan/stallora?password=***&sslmode=require"},
        {"postgres://cloud:a:b@db.lan/x?sslmode=require&password=s3cret",
         "postgres://cloud:***@db.lan/x?sslmode=require&password=***"},
        {"postgresql://cloud@db.lan/stallora", "postgresql://cloud@db.lan/stallora"},
        {"postgresql:///stallora?host=/run/postgresql", "postgresql:///stallora?host=/run/postgresql"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(withoutPassword(url), shown) << url;
    EXPECT_EQ(openBackend("postgresql://cloud:s3cret@db.lan/stallora")->describe(), "postgresql://cloud:***@db.lan/stallora");
}

TEST(Config, ReadsTheGameFileAndTheEnvironmentWins) {
    TempDir dir;
    auto path = (dir.path() / "stallora.json").string();
    std::ofstream(path) << R"({"cloud": {"url": "http://127.0.0.1:9123/g", "accessKey": "a", "secretKey": "s"},
                               "leaderboardId": "board"})";
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    ServiceConfig config = loadServiceConfig(path, none);
    EXPECT_EQ(config.accessKey, "a");
    EXPECT_EQ(config.secretKey, "s");
    EXPECT_EQ(config.leaderboardId, "board");
    EXPECT_EQ(config.port, 9123);
    auto env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "STALLORA_SECRET_KEY") return "from-env";
        return std::nullopt;
    };
    EXPECT_EQ(loadServiceConfig(path, env).secretKey, "from-env");

    std::ofstream(path) << R"({"leaderboardId": "board"})";
    EXPECT_THROW(loadServiceConfig(path, none), std::runtime_error);
    EXPECT_NO_THROW(loadServiceConfig(path, none, false));
    std::ofstream(path) << "not json";
    EXPECT_THROW(loadServiceConfig(path, none), std::runtime_error);
    EXPECT_THROW(loadServiceConfig((dir.path() / "missing.json").string(), none), std::runtime_error);
    // Nesting that would overflow the stack, and more than a configuration could ever be.
    std::ofstream(path) << R"({"leaderboardId": "board", "x": )" << std::string(200'000, '[')
                        << std::string(200'000, ']') << "}";
    EXPECT_THROW(loadServiceConfig(path, none, false), std::runtime_error);
    std::ofstream(path) << R"({"leaderboardId": "board", "x": ")" << std::string(2u << 20, 'a') << "\"}";
    EXPECT_THROW(loadServiceConfig(path, none, false), std::runtime_error);
}

TEST(Config, TheRepositoryConfigurationServesTheGamesAddress) {
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const std::string source = STALLORA_SOURCE_DIR;
    ServiceConfig config = loadServiceConfig(source + "/config/stallora.json", none);
    EXPECT_EQ(config.port, 8787);
    EXPECT_EQ(config.accessKey.size(), 40u);
    EXPECT_EQ(config.leaderboardId.size(), 24u);
    // What every player downloads has no key that opens an account: the token key is the
    // service's own.
    EXPECT_TRUE(config.facebookTokenKey.empty());
    ConfigFiles both;
    both.game = source + "/config/stallora.json";
    both.service = source + "/config/stallora-cloud.json";
    both.serviceRequired = true;
    EXPECT_EQ(loadServiceConfig(both, none).facebookTokenKey.size(), 64u);
}

// The service's own file wins over the game's, and alone is enough for an installed service.
TEST(Config, TheServicesOwnFileHoldsItsSecretsAndWins) {
    TempDir dir;
    auto game = (dir.path() / "stallora.json").string();
    auto own = (dir.path() / "stallora-cloud.json").string();
    std::ofstream(game) << R"({"cloud": {"url": "http://127.0.0.1:9123/g", "accessKey": "a", "secretKey": "s"},
                               "leaderboardId": "board", "facebook": {"appId": "1"}})";
    std::ofstream(own) << R"({"facebook": {"tokenKey": "k"}, "cloud": {"secretKey": "own"},
                              "server": {"hashThreads": 3}})";
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    ConfigFiles files{.game = game, .gameRequired = true, .service = own, .serviceRequired = true};
    ServiceConfig config = loadServiceConfig(files, none);
    EXPECT_EQ(config.facebookTokenKey, "k");
    EXPECT_EQ(config.accessKey, "a");
    EXPECT_EQ(config.secretKey, "own");
    EXPECT_EQ(config.port, 9123);
    EXPECT_EQ(config.hashThreads, 3);
    EXPECT_EQ(config.secretFiles, std::vector<std::string>{own});

    // An installed service: only its own file, no game file beside it.
    std::ofstream(own) << R"({"facebook": {"tokenKey": "k"}, "cloud": {"accessKey": "a", "secretKey": "s"},
                              "leaderboardId": "board"})";
    files.game = (dir.path() / "absent.json").string();
    files.gameRequired = false;
    EXPECT_EQ(loadServiceConfig(files, none).leaderboardId, "board");
    files.service = (dir.path() / "absent-too.json").string();
    EXPECT_THROW(loadServiceConfig(files, none), std::runtime_error) << "a named file must exist";

    // Keys others can read are warned about; 0640 is quiet.
    std::filesystem::permissions(own, std::filesystem::perms(0644));
    auto warning = readableByOthersWarning(own);
    ASSERT_TRUE(warning.has_value());
    EXPECT_NE(warning->find("chmod o-r"), std::string::npos);
    std::filesystem::permissions(own, std::filesystem::perms(0640));
    EXPECT_FALSE(readableByOthersWarning(own).has_value());
}

TEST(Config, WithoutConfigTheInstalledFileThenTheSourceTrees) {
    const std::string sourceTree = std::string(STALLORA_SOURCE_DIR) + "/config/stallora.json";
    struct Case { bool installed, tree; std::string read; };
    const std::vector<Case> cases = {
        {true, true, kSystemConfigPath},
        {true, false, kSystemConfigPath},
        {false, true, sourceTree},
        {false, false, kSystemConfigPath},  // the refusal names what an installed service lacks
    };
    for (const Case& c : cases) {
        auto exists = [&](const std::string& path) {
            return (path == kSystemConfigPath && c.installed) || (path == sourceTree && c.tree);
        };
        EXPECT_EQ(defaultServiceConfigPath(exists), c.read) << c.installed << c.tree;
    }
    auto line = parseCommandLine({"discount", "list"}, nullptr);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->configPath);
}

TEST(Config, TheFileMayNameTheDatabase) {
    TempDir dir;
    auto path = (dir.path() / "stallora.json").string();
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    std::ofstream(path) << R"({"leaderboardId": "b", "server": {"database": "/var/lib/stallora-cloud/cloud.db"}})";
    EXPECT_EQ(loadServiceConfig(path, none, false).dbPath, "/var/lib/stallora-cloud/cloud.db");
    std::ofstream(path) << R"({"leaderboardId": "b"})";
    EXPECT_EQ(loadServiceConfig(path, none, false).dbPath, "");
    for (const char* bad : {R"("")", "5", "null"}) {
        std::ofstream(path) << R"({"leaderboardId": "b", "server": {"database": )" << bad << "}}";
        EXPECT_THROW(loadServiceConfig(path, none, false), std::runtime_error) << bad;
    }
}

TEST(CommandLine, OptionsAnywhereAndCommandWords) {
    std::string error;
    auto line = parseCommandLine({"discount", "--db", "x.db", "add", "wok5", "20", "a", "b"}, &error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->dbPath, "x.db");
    EXPECT_EQ(line->words, (std::vector<std::string>{"discount", "add", "wok5", "20", "a", "b"}));
    line = parseCommandLine({"--port", "0", "--host", "127.0.0.1"}, &error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->port, 0);
    EXPECT_TRUE(line->words.empty());
    EXPECT_FALSE(parseCommandLine({"--db"}, &error));
    EXPECT_FALSE(parseCommandLine({"--port", "http"}, &error));
    EXPECT_FALSE(parseCommandLine({"--verbose"}, &error));
    EXPECT_EQ(error, "unknown option --verbose");
}

}  // namespace
}  // namespace stallora::server::testing

namespace stallora::server::testing {
namespace {

TEST(DiscountTime, DatesAndTimesInTheStoredForm) {
    struct Case { const char* text; bool endOfDay; std::optional<std::string> stored; };
    const std::vector<Case> cases = {
        {"2026-06-01", false, "2026-06-01 00:00:00"},
        {"2026-06-30", true, "2026-06-30 23:59:59"},
        {"2026-06-01 18:30:00", true, "2026-06-01 18:30:00"},
        {"2026-06-01T18:30:00", false, "2026-06-01 18:30:00"},
        {"2028-02-29", false, "2028-02-29 00:00:00"},
        {"2026-02-29", false, std::nullopt},
        {"2026-13-01", false, std::nullopt},
        {"2026-06-01 24:00:00", false, std::nullopt},
        {"2026-6-1", false, std::nullopt},
        {"2026/06/01", false, std::nullopt},
        {"2026-06-01 18:30", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDiscountTime(c.text, c.endOfDay), c.stored) << c.text;
}

}  // namespace
}  // namespace stallora::server::testing
