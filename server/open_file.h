// A file opened for reading, kept open while an answer streams it: what was checked when it was
// opened (its size, its change time) is what is sent, even if the name is replaced meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace stallora::server {

class OpenFile {
public:
    // Nothing when the file cannot be opened or is not a regular file.
    static std::shared_ptr<const OpenFile> open(const std::filesystem::path& path);
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::uint64_t size() const { return size_; }
    std::int64_t modifiedNs() const { return modifiedNs_; }
    // Up to `length` bytes from `offset`; the count read, 0 at the end, -1 on an error.
    long readAt(std::uint64_t offset, char* into, std::size_t length) const;

private:
    OpenFile(int fd, std::uint64_t size, std::int64_t modifiedNs) : fd_(fd), size_(size), modifiedNs_(modifiedNs) {}
    int fd_;
    std::uint64_t size_;
    std::int64_t modifiedNs_;
};

}  // namespace stallora::server
