// The credential store forms: the private file, the in-memory form and the choice between them.
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/storage/credential_store.h"
#include "platform/storage/file_io.h"
#include "storage/credential_checks.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::platform::storage {
namespace {

using stallora::testing::ScopedEnv;
using stallora::testing::TempFolder;

// Checks the in-memory and file forms of the credential store against the same shared behaviour,
// then what is particular to each. The file form is tested on real folders for its modes, its
// refusal of links and its handling of damaged content. The last tests cover how a form is chosen
// from the environment and how one is put in place for the whole process.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // Keeps only the permission bits: a regular file's 0100600 becomes 0600.
    return st.st_mode & 0777;
}

TEST(MemoryCredentialStore, KeepsSecretsAndCanBeMadeToFail) {
    MemoryCredentialStore store;
    stallora::testing::checkKeepsSecrets(store);
    store.set("x", "1");
    store.failing = true;
    EXPECT_FALSE(store.set("x", "2"));
    EXPECT_FALSE(store.erase("x"));
    // Reading still works while failing is set, and the refused set and erase left the old value
    // in place.
    EXPECT_EQ(store.get("x"), "1");
}

TEST(FileCredentialStore, KeepsSecretsInAPrivateFileThatOutlivesTheStore) {
    TempFolder temp;
    auto folder = temp.path() / "stallora" / "credentials";
    {
        FileCredentialStore store(folder);
        stallora::testing::checkKeepsSecrets(store);
        // The space and the quote show that a secret comes back unchanged from the JSON file.
        ASSERT_TRUE(store.set("password@/docs", "pa ss\"word"));
    }
    // The first store is gone by now, so the secret can only come from the file.
    FileCredentialStore again(folder);
    EXPECT_EQ(again.get("password@/docs"), "pa ss\"word");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(again.filePath()), 0600u);
}

TEST(FileCredentialStore, ReadingOrErasingAnUnusedStoreCreatesNothing) {
    TempFolder temp;
    FileCredentialStore store(temp.path() / "stallora" / "credentials");
    EXPECT_FALSE(store.get("k"));
    EXPECT_TRUE(store.erase("k"));
    // Looks at the parent folder, so even a half-made path would be noticed.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "stallora"));
}

TEST(FileCredentialStore, TightensLooseModes) {
    TempFolder temp;
    auto folder = temp.path() / "credentials";
    FileCredentialStore store(folder);
    ASSERT_TRUE(store.set("k", "v"));
    ::chmod(folder.c_str(), 0755);
    ::chmod(store.filePath().c_str(), 0644);
    // Reading alone must tighten both modes again; no set comes in between.
    EXPECT_EQ(store.get("k"), "v");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(store.filePath()), 0600u);
}

TEST(FileCredentialStore, RefusesLinkedFileOrFolder) {
    TempFolder temp;
    auto elsewhere = temp.path() / "elsewhere.json";
    // The linked file holds valid content, so a read that followed the link would give "planted"
    // instead of nothing.
    std::ofstream(elsewhere) << R"({"k": "planted"})";

    auto folder = temp.path() / "credentials";
    FileCredentialStore store(folder);
    // Nothing has been stored yet, so the folder has to be made before a link can be put in it.
    ASSERT_TRUE(makeFolders(folder));
    std::filesystem::create_symlink(elsewhere, store.filePath());
    EXPECT_FALSE(store.get("k"));
    EXPECT_FALSE(store.set("k", "mine"));

    auto linkedFolder = temp.path() / "linked";
    std::filesystem::create_directory_symlink(folder, linkedFolder);
    FileCredentialStore throughLink(linkedFolder);
    EXPECT_FALSE(throughLink.set("k", "mine"));
    EXPECT_EQ(readWholeFile(elsewhere), R"({"k": "planted"})");
}

TEST(FileCredentialStore, DamagedFileHoldsNothingAndIsStartedAfresh) {
    TempFolder temp;
    FileCredentialStore store(temp.path() / "credentials");
    ASSERT_TRUE(store.set("k", "v"));
    // In turn: an object cut short, valid JSON that is no object, and an object whose value is no
    // string.
    for (const char* damaged : {"{\"k\": ", "[\"k\"]", "{\"k\": 5}"}) {
        ASSERT_TRUE(writeFileAtomic(store.filePath(), damaged));
        EXPECT_FALSE(store.get("k")) << damaged;
    }
    ASSERT_TRUE(store.set("k", "fresh"));
    EXPECT_EQ(store.get("k"), "fresh");
}

TEST(PlatformCredentialStore, WithoutASessionBusTheFileFormIsChosen) {
    TempFolder temp;
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp.path() / "no-bus").string());
    // D-Bus clients may also look for a bus in the runtime folder, so that way is closed too.
    ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv data("XDG_DATA_HOME", temp.path().string());
    EXPECT_FALSE(secretServiceAvailable());
    auto store = openPlatformCredentialStore();
    EXPECT_EQ(store->kind(), "file");
    EXPECT_EQ(defaultCredentialFolder(), temp.path() / "stallora" / "credentials");

    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_FALSE(secretServiceAvailable());
}

TEST(PlatformCredentialStore, CurrentStoreIsTheOneSet) {
    auto memory = std::make_unique<MemoryCredentialStore>();
    // Kept before the move, since the unique_ptr is empty afterwards.
    auto* raw = memory.get();
    setCredentialStore(std::move(memory));
    EXPECT_EQ(&credentialStore(), raw);
    credentialStore().set("k", "v");
    EXPECT_EQ(raw->get("k"), "v");
}

}  // namespace
}  // namespace stallora::platform::storage
