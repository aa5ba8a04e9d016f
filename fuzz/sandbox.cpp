/*
 * Gives the fuzz targets one throwaway folder per process, built on the first call, while every
 * call points the documents folder back at it.
 */
#include "fuzz/sandbox.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"

namespace stallora::fuzz {

namespace {
std::filesystem::path made;
void removeSandbox() {
    // The error code keeps a failed removal from throwing during exit, which would terminate the
    // process.
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
}
}  // namespace

const std::filesystem::path& sandbox() {
    if (made.empty()) {
        // /dev/shm keeps millions of small writes off the disk where it exists.
        std::error_code ec;
        auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                 : std::filesystem::temp_directory_path();
        std::string pattern = (base / "stallora-fuzz-XXXXXX").string();
        // mkdtemp rewrites the six X in place, so it needs a mutable buffer, and pattern holds the
        // real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        made = pattern;
        std::atexit(removeSandbox);
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        platform::setConsoleSink([](const std::string&) {});
    }
    platform::storage::setDocumentsFolder(made / "documents");
    return made;
}

}  // namespace stallora::fuzz
