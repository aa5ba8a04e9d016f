// What the browser offers in place of the desktop's sockets and secret service.
#include <emscripten.h>

#include "platform/net/tcp_probe.h"
#include "platform/storage/credential_store.h"

namespace stallora::platform {

namespace net {
// A page cannot open TCP connections; the browser's own idea of being online stands in for the
// connectivity probe (the service is the page's own origin).
bool tcpProbe(const std::string&, int, int) {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}
}  // namespace net

namespace storage {
// No secret service in a browser: the password goes to the credential file on the persistent
// storage, in its own folder apart from the saved records.
bool secretServiceAvailable() { return false; }
std::unique_ptr<CredentialStore> makeSecretServiceStore() { return nullptr; }
}  // namespace storage

}  // namespace stallora::platform
