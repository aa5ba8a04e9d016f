// The secret service form and its probe, against a private D-Bus session of the test's own: a bus
// without the service, one where something else holds the service's name, and a real keyring
// daemon, first unlocked and then locked.
#include <gtest/gtest.h>

#include "platform/storage/credential_store.h"
#include "storage/credential_checks.h"
#include "storage/private_session.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::platform::storage {
namespace {

using stallora::testing::PrivateBus;
using stallora::testing::ScopedEnv;
using stallora::testing::TempFolder;
using stallora::testing::TestProcess;
using stallora::testing::waitForName;

// Checks how the storage code judges the secret service on a bus that each test starts for itself.
// Both tests point DBUS_SESSION_BUS_ADDRESS at that bus and then compare the probe's answer with
// the kind of store the platform opens: "secret service" or "file". The first test covers a
// missing service and a bare name owner, the second an unlocked and then a locked keyring. Changes
// of the name's owner are waited for on the bus, so each probe runs against a known state.
constexpr const char* kSecrets = "org.freedesktop.secrets";

TEST(SecretServiceProbe, ABusWithoutTheServiceOrWithASilentOwnerMeansNoService) {
    TempFolder temp;
    PrivateBus bus(temp.path().string());
    // The bus constructor blocks until the daemon prints its address or ends, so an empty address
    // here means that it never came up.
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());

    EXPECT_FALSE(secretServiceAvailable());

    // Something else takes the service's name but registers no secret service objects.
    GDBusConnection* impostor = g_dbus_connection_new_for_address_sync(
        bus.address().c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    ASSERT_NE(impostor, nullptr);
    // The call is synchronous, so the bus has handled the request before the next probe runs.
    GVariant* reply = g_dbus_connection_call_sync(
        impostor, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", kSecrets, 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);

    // An owner of the name is not enough: the probe has to find a service that answers behind it.
    EXPECT_FALSE(secretServiceAvailable());
    EXPECT_EQ(openPlatformCredentialStore()->kind(), "file");

    g_dbus_connection_close_sync(impostor, nullptr, nullptr);
    g_object_unref(impostor);
}

TEST(SecretServiceStore, KeepsSecretsInAnUnlockedKeyringAndALockedOneIsNotUsed) {
    TempFolder temp;
    PrivateBus bus(temp.path().string());
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const std::string home = (temp.path() / "home").string(), runtime = (temp.path() / "run").string();
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // This is the daemon's whole environment, with nothing inherited from the test. Both daemons
    // below get the same folders, so the second one finds the keyring that the first one made.
    const std::vector<std::string> env = {"DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "HOME=" + home,
                                          "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + runtime,
                                          "PATH=/usr/bin:/bin"};
    const std::vector<std::string> keyring = {"gnome-keyring-daemon", "--foreground", "--components=secrets"};

    {
        auto args = keyring;
        args.push_back("--unlock");
        TestProcess unlocked(args, env, "keyring-pass");
        // A started process may not serve yet, so the test also waits for the name to get an
        // owner.
        if (!unlocked.started() || !waitForName(bus.address(), kSecrets, true, 10000)) {
            GTEST_SKIP() << "gnome-keyring-daemon is not installed or did not start";
        }
        ASSERT_TRUE(secretServiceAvailable());
        auto store = openPlatformCredentialStore();
        EXPECT_EQ(store->kind(), "secret service");
        stallora::testing::checkKeepsSecrets(*store);
        ASSERT_TRUE(store->set("password@/docs", "kept"));
        // A second store object reads the value back, so the answer cannot come from state held in
        // the first.
        EXPECT_EQ(makeSecretServiceStore()->get("password@/docs"), "kept");
        // The name must be seen without an owner before the next daemon starts. Otherwise the wait
        // below could be satisfied by the old owner.
        unlocked.stop();
        ASSERT_TRUE(waitForName(bus.address(), kSecrets, false, 10000));
    }

    // The same keyring, started without its password: using it would prompt, so the file is chosen.
    TestProcess locked(keyring, env);
    ASSERT_TRUE(waitForName(bus.address(), kSecrets, true, 10000));
    EXPECT_FALSE(secretServiceAvailable());
    EXPECT_EQ(openPlatformCredentialStore()->kind(), "file");
}

}  // namespace
}  // namespace stallora::platform::storage
