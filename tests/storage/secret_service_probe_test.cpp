// The secret service probe against a private D-Bus session of its own: a bus without the service,
// and one where the service's name is owned by something that does not answer as a secret service.
#include <csignal>
#include <string>

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/credential_store.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

extern char** environ;

namespace stallora::platform::storage {
namespace {

using stallora::testing::ScopedEnv;
using stallora::testing::TempFolder;

// A dbus-daemon of the test's own, stopped (by its pid) at the end.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string listen = "--address=unix:path=" + (folder / "bus").string();
        const char* args[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(),
                              "--print-address=1", nullptr};
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char* const*>(args), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The daemon prints its address once it listens; reading blocks until then.
        char c;
        while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        ::close(out[0]);
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    std::string address_;
};

TEST(SecretServiceProbe, ABusWithoutTheServiceOrWithASilentOwnerMeansNoService) {
    TempFolder temp;
    PrivateBus bus(temp.path());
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
    GVariant* reply = g_dbus_connection_call_sync(
        impostor, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.secrets", 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        2000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr);
    g_variant_unref(reply);

    EXPECT_FALSE(secretServiceAvailable());
    EXPECT_EQ(openPlatformCredentialStore()->kind(), "file");

    g_dbus_connection_close_sync(impostor, nullptr, nullptr);
    g_object_unref(impostor);
}

}  // namespace
}  // namespace stallora::platform::storage
