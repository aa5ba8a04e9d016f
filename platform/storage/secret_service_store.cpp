// The secret service form of the credential store (libsecret), and the short probe that decides
// whether one can be used. The probe talks D-Bus itself with tight time-outs, so a missing or
// hung service costs at most a second at start, and a locked keyring (which would prompt the
// user and block) is treated as no service.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <libsecret/secret.h>

#include "platform/storage/credential_store.h"

namespace stallora::platform::storage {

namespace {

// Probes the session bus for a usable keyring and wraps libsecret's blocking password calls as a
// credential store. The probe finds the bus address, opens its own connection, and asks in turn
// whether the service has an owner, which collection is the default and whether that is locked; a
// failure at one step ends it with false. The store itself holds no state: its methods share one
// schema and select an item by its "name" attribute.
constexpr int kProbeTimeoutMs = 300;
constexpr const char* kSecretsName = "org.freedesktop.secrets";
constexpr const char* kSecretsPath = "/org/freedesktop/secrets";

// Static because libsecret is handed a pointer to it. With no flags set, lookups match the schema
// name as well as the attribute, so changing either would leave secrets already stored unfound.
const SecretSchema* stalloraSchema() {
    static const SecretSchema schema = {
        "org.stallora.Credential",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// The session bus address from the environment or the usual socket; "" when there is none, so we
// never start a bus (autolaunch) just to look.
std::string sessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return "";
    // With XDG_RUNTIME_DIR=/run/user/1000 this checks /run/user/1000/bus and returns
    // "unix:path=/run/user/1000/bus".
    std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return "";
    return "unix:path=" + socket;
}

// One D-Bus call with the probe's time-out; the reply, or nullptr.
GVariant* probeCall(GDBusConnection* bus, const char* destination, const char* path,
                    const char* interface, const char* method, GVariant* args, const char* replyType) {
    // The call takes over the floating args, so callers must not unref them, but they own the
    // reply. A reply of another type than replyType counts as a failure, which lets callers unpack
    // without checking its shape.
    return g_dbus_connection_call_sync(bus, destination, path, interface, method, args,
                                       G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                       kProbeTimeoutMs, nullptr, nullptr);
}

// Makes at most three calls, each needing the one before, so waiting for replies is bounded by 3 x
// 300 ms = 900 ms.
bool serviceAnswers(GDBusConnection* bus) {
    GVariant* owner = probeCall(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameHasOwner",
                                g_variant_new("(s)", kSecretsName), "(b)");
    if (owner == nullptr) return false;
    gboolean hasOwner = FALSE;
    g_variant_get(owner, "(b)", &hasOwner);
    g_variant_unref(owner);
    if (!hasOwner) return false;

    GVariant* alias = probeCall(bus, kSecretsName, kSecretsPath, "org.freedesktop.Secret.Service",
                                "ReadAlias", g_variant_new("(s)", "default"), "(o)");
    if (alias == nullptr) return false;
    const char* collection = nullptr;
    // "&o" borrows the string from alias instead of copying it, so alias must stay referenced
    // until the last use of collection.
    g_variant_get(alias, "(&o)", &collection);
    bool usable = false;
    // The service answers "/" when no collection has the alias.
    if (collection != nullptr && std::string(collection) != "/") {
        GVariant* locked = probeCall(bus, kSecretsName, collection, "org.freedesktop.DBus.Properties",
                                     "Get", g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                     "(v)");
        if (locked != nullptr) {
            GVariant* value = nullptr;
            g_variant_get(locked, "(v)", &value);
            // The property arrives boxed in a variant, so its type is checked before it is read as
            // a boolean. Only an explicit false for Locked makes the service usable.
            usable = value != nullptr && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
                     !g_variant_get_boolean(value);
            if (value != nullptr) g_variant_unref(value);
            g_variant_unref(locked);
        }
    }
    g_variant_unref(alias);
    return usable;
}

class SecretServiceStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& name) override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(stalloraSchema(), nullptr, &error, "name",
                                                    name.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
        // Null means either no match or a failed lookup; both give nothing.
        if (secret == nullptr) return std::nullopt;
        // Copied first, because secret_password_free wipes and releases libsecret's buffer.
        std::string value = secret;
        secret_password_free(secret);
        return value;
    }

    bool set(const std::string& name, const std::string& secret) override {
        GError* error = nullptr;
        std::string label = "Stallora " + name;
        // The label is only for display in keyring tools. An item with the same "name" attribute
        // is replaced, and the final nullptr ends the variadic attribute list.
        gboolean ok = secret_password_store_sync(stalloraSchema(), SECRET_COLLECTION_DEFAULT,
                                                 label.c_str(), secret.c_str(), nullptr, &error,
                                                 "name", name.c_str(), nullptr);
        if (error != nullptr) g_error_free(error);
        return ok;
    }

    bool erase(const std::string& name) override {
        GError* error = nullptr;
        secret_password_clear_sync(stalloraSchema(), nullptr, &error, "name", name.c_str(), nullptr);
        // The call also returns false when nothing matched, so success is judged by the error
        // alone.
        bool ok = error == nullptr;
        if (error != nullptr) g_error_free(error);
        return ok;
    }

    std::string kind() const override { return "secret service"; }
};

}  // namespace

bool secretServiceAvailable() {
    std::string address = sessionBusAddress();
    if (address.empty()) return false;
    // A private connection, not GLib's shared one, so it can be closed below without affecting
    // other users. The message bus flag makes GLib send the Hello that a bus requires before other
    // calls.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus == nullptr) return false;
    bool usable = serviceAnswers(bus);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return usable;
}

std::unique_ptr<CredentialStore> makeSecretServiceStore() {
    return std::make_unique<SecretServiceStore>();
}

}  // namespace stallora::platform::storage
