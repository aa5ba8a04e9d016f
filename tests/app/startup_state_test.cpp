// Start-up of the saved state from the command line: the options a person types.
#include <fstream>

#include <gmock/gmock.h>

#include "app/command_line.h"
#include "game/config.h"
#include "game/records.h"
#include "app/startup_state.h"
#include "common/console_catcher.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::app {
namespace {

using stallora::testing::ScopedEnv;
using stallora::testing::TempFolder;

TEST(OptionValue, FindsBothFormsAndTheLastWins) {
    const char* spaced[] = {"stallora", "--headless", "--config", "/x/a.json", "--seed", "3"};
    EXPECT_EQ(optionValue(6, spaced, "--config"), "/x/a.json");
    EXPECT_EQ(optionValue(6, spaced, "--seed"), "3");
    // Both spellings appear in one list, the joined one first. The later "--config c.json" has to
    // win over "--config=b.json", so order decides and not the form.
    const char* joined[] = {"stallora", "--config=b.json", "--config", "c.json"};
    EXPECT_EQ(optionValue(4, joined, "--config"), "c.json");
    // With a count of 2 nothing follows the flag. The result must be empty, without a read past
    // the end of the array.
    const char* dangling[] = {"stallora", "--config"};
    EXPECT_FALSE(optionValue(2, dangling, "--config"));
    // "--configure" begins with "--config" but is another option, so the whole name has to match.
    const char* none[] = {"stallora", "--configure", "x"};
    EXPECT_FALSE(optionValue(3, none, "--config"));
}

TEST(SetUpConfigAndRecords, TakesTheFoldersAndFileFromTheCommandLine) {
    TempFolder temp;
    auto configFile = temp.path() / "local.json";
    std::ofstream(configFile) << R"({"probe": {"port": 9911}, "cloud": {"accessKey": "abc"}})";
    auto docs = temp.path() / "docs";
    // No session bus here, so the file store in the game's data folder is the one chosen.
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp.path() / "no-bus").string());
    // A session bus can also be found through the runtime folder, so this is unset along with the
    // bus address above.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", (temp.path() / "data").string());
    // Unset so that values from the shell running the tests play no part: 9911 and "abc" below
    // then come from the file.
    ScopedEnv port("STALLORA_PROBE_PORT", std::nullopt);
    ScopedEnv key("STALLORA_ACCESS_KEY", std::nullopt);

    // Named strings, because argv keeps only their c_str() pointers, which would dangle if taken
    // from temporaries.
    const std::string configArg = configFile.string(), docsArg = docs.string();
    const char* argv[] = {"stallora", "--config", configArg.c_str(), "--documents", docsArg.c_str()};
    {
        stallora::testing::ConsoleCatcher console;
        setUpConfigAndRecords(5, argv);
        EXPECT_THAT(console.text(), ::testing::HasSubstr("Credential store: file"));
    }

    EXPECT_EQ(game::config().probePort, 9911);
    EXPECT_EQ(game::config().accessKey, "abc");
    EXPECT_EQ(platform::storage::documentsFolder(), docs);

    game::Record settings = game::loadSettings();
    settings["password"] = "from-startup";
    ASSERT_TRUE(game::saveTable(settings, game::kSettingsFile));
    EXPECT_TRUE(std::filesystem::exists(docs / game::kSettingsFile));
    // A second store opened on the same folder has to read the password from disk, which shows
    // that saveTable reached the file under XDG_DATA_HOME.
    platform::storage::FileCredentialStore onDisk(temp.path() / "data" / "stallora" / "credentials");
    EXPECT_EQ(onDisk.get(game::accountPasswordName()), "from-startup");

    // The configuration and the credential store are shared by the whole process. Both are
    // replaced here, so that later tests meet neither port 9911 nor a store inside this test's
    // temporary folder.
    game::setConfig(game::Config());
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
}

}  // namespace
}  // namespace stallora::app
