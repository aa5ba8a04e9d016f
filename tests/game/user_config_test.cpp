// The player's own configuration file in the user config folder, made on first start.
#include <fstream>

#include <gtest/gtest.h>

#include "game/config.h"
#include "platform/storage/install_paths.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::game {
namespace {

// Reads the whole file unparsed; a file that cannot be opened gives an empty string.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UserConfig, TheFolderFollowsXdgConfigHomeElseHome) {
    testing::TempFolder temp;
    struct Case {
        std::optional<std::string> xdg;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {(temp.path() / "xdg").string(), temp.path() / "xdg" / "stallora"},
        {std::nullopt, temp.path() / ".config" / "stallora"},
        {std::string("relative/ignored"), temp.path() / ".config" / "stallora"},
    };
    testing::ScopedEnv home("HOME", temp.path().string());
    for (const auto& c : cases) {
        testing::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(platform::storage::userConfigFolder(), c.expected) << c.xdg.value_or("(unset)");
    }
}

// temp_ must stay first, since the other two members are computed from its path. The config folder
// is not created here, so on a first start userConfigFile has to make it.
class UserConfigFile : public ::testing::Test {
protected:
    testing::TempFolder temp_;
    testing::ScopedEnv xdg_{"XDG_CONFIG_HOME", (temp_.path() / "config").string()};
    std::filesystem::path file_ = temp_.path() / "config" / "stallora" / "stallora.json";
};

TEST_F(UserConfigFile, FirstStartCopiesTheShippedDefaults) {
    auto defaults = temp_.path() / "shipped.json";
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // copied.
    std::ofstream(defaults) << R"({"leaderboardId": "shipped"})";
    EXPECT_EQ(userConfigFile(defaults), file_);
    // The lookup given to readConfig finds nothing for any name, so "shipped" must come from the
    // copied file.
    EXPECT_EQ(readConfig(file_, [](const std::string&) { return std::nullopt; }).config.leaderboardId, "shipped");
}

TEST_F(UserConfigFile, WithoutShippedDefaultsTheBuiltInValuesAreWrittenAndReadBack) {
    EXPECT_EQ(userConfigFile(std::nullopt), file_);
    auto load = readConfig(file_, [](const std::string&) { return std::nullopt; });
    // The file written from the built-in values must itself read without complaint, and the values
    // compared below must survive the round trip.
    EXPECT_TRUE(load.problems.empty());
    EXPECT_EQ(load.file, file_);
    EXPECT_EQ(load.config.cloudUrl, Config().cloudUrl);
    EXPECT_EQ(load.config.probePort, Config().probePort);
}

TEST_F(UserConfigFile, ThePlayersEditedFileIsKept) {
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_) << R"({"leaderboardId": "mine"})";
    auto defaults = temp_.path() / "shipped.json";
    // Shipped defaults exist too and hold a different id, so copying them over the player's file
    // would show in the text below.
    std::ofstream(defaults) << R"({"leaderboardId": "shipped"})";
    EXPECT_EQ(userConfigFile(defaults), file_);
    EXPECT_EQ(contents(file_), R"({"leaderboardId": "mine"})");
}

}  // namespace
}  // namespace stallora::game
