// Where the documents folder and the game's data folder are.
#include <gtest/gtest.h>

#include "platform/storage/documents.h"
#include "storage/scoped_env.h"

namespace stallora::platform::storage {
namespace {

using stallora::testing::ScopedEnv;

// Sets the environment or the documents folder by hand and checks the paths that result. Scoped
// variables keep each case's environment apart from the next, and file names are joined to the
// folder only when they stay directly inside it.
TEST(GameDataFolder, FollowsXdgDataHomeOnlyWhenAbsolute) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(gameDataFolder(), std::filesystem::path("/data/home/stallora"));
    }
    {
        // A relative XDG_DATA_HOME is treated as if unset, so the path is built from HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/place");
        ScopedEnv home("HOME", "/home/cook");
        EXPECT_EQ(gameDataFolder(), std::filesystem::path("/home/cook/.local/share/stallora"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv home("HOME", "/home/cook");
        EXPECT_EQ(gameDataFolder(), std::filesystem::path("/home/cook/.local/share/stallora"));
    }
}

TEST(DocumentsFolder, SetFolderIsAbsoluteAndNamesStayInside) {
    // The path is also normalised: some/.. cancels out and leaves /tmp/docs.
    setDocumentsFolder("/tmp/some/../docs");
    EXPECT_EQ(documentsFolder(), std::filesystem::path("/tmp/docs"));
    EXPECT_EQ(*documentPath("gameSettings.json"), std::filesystem::path("/tmp/docs/gameSettings.json"));
    // A name that climbs out or goes down into a subfolder gives no path at all.
    EXPECT_FALSE(documentPath("../gameSettings.json"));
    EXPECT_FALSE(documentPath("inner/gameSettings.json"));

    setDocumentsFolder("relative-docs");
    EXPECT_TRUE(documentsFolder().is_absolute());
    EXPECT_EQ(documentsFolder().filename(), "relative-docs");
}

}  // namespace
}  // namespace stallora::platform::storage
