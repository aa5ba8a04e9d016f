// A private D-Bus session for tests: a dbus-daemon of the test's own, helper processes started on
// it, and waiting (on the bus's own signals, with a time limit) for a name to change hands.
#pragma once

#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stallora::testing {

// A process started with the given environment; stdin gets `input` (then closes), stdout and
// stderr go to /dev/null unless `readLine` asks for the first line of stdout. Stopped by its pid.
class TestProcess {
public:
    TestProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                const std::string& input = "", std::string* readLine = nullptr) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        if (readLine) {
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (pid_ > 0 && !input.empty()) {
            [[maybe_unused]] auto written = ::write(in[1], input.data(), input.size());
        }
        ::close(in[1]);
        char c;
        // Blocks until the process has printed its line (or ended).
        while (readLine && pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') *readLine += c;
        ::close(out[0]);
    }
    ~TestProcess() { stop(); }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// A dbus-daemon listening in the given folder; address() is empty when it could not start.
class PrivateBus {
public:
    explicit PrivateBus(const std::string& folder)
        : daemon_({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                   "--address=unix:path=" + folder + "/bus", "--print-address=1"},
                  {"PATH=/usr/bin:/bin"}, "", &address_) {}
    const std::string& address() const { return address_; }

private:
    std::string address_;
    TestProcess daemon_;
};

// Waits until the name has an owner (or none, when `owned` is false), at most timeoutMs.
inline bool waitForName(const std::string& address, const char* name, bool owned, int timeoutMs) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    struct Wait { bool owned; bool done = false; } wait{owned};
    guint subscription = 0;
    if (bus != nullptr) {
        subscription = g_dbus_connection_signal_subscribe(
            bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
            name, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* args, gpointer data) {
                auto* w = static_cast<Wait*>(data);
                const char *n, *oldOwner, *newOwner;
                g_variant_get(args, "(&s&s&s)", &n, &oldOwner, &newOwner);
                if ((newOwner[0] != '\0') == w->owned) w->done = true;
            },
            &wait, nullptr);
        GVariant* has = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "NameHasOwner",
                                                    g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"),
                                                    G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (has != nullptr) {
            gboolean h = FALSE;
            g_variant_get(has, "(b)", &h);
            if (static_cast<bool>(h) == owned) wait.done = true;
            g_variant_unref(has);
        }
    }
    bool timedOut = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
    g_source_set_callback(timer, [](gpointer flag) { *static_cast<bool*>(flag) = true; return G_SOURCE_REMOVE; },
                          &timedOut, nullptr);
    g_source_attach(timer, context);
    while (bus != nullptr && !wait.done && !timedOut) g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    if (bus != nullptr) {
        g_dbus_connection_signal_unsubscribe(bus, subscription);
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return wait.done;
}

}  // namespace stallora::testing
