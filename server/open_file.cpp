/*
 * Opens a regular file and reads its size and time through the descriptor, not the path, so they
 * describe the very file that readAt later reads and the destructor closes.
 */
#include "server/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace stallora::server {

std::shared_ptr<const OpenFile> OpenFile::open(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO put in the folder must not hold the event loop in open().
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::int64_t modified = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return std::shared_ptr<const OpenFile>(new OpenFile(fd, std::uint64_t(info.st_size), modified));
}

OpenFile::~OpenFile() { ::close(fd_); }

long OpenFile::readAt(std::uint64_t offset, char* into, std::size_t length) const {
    for (;;) {
        // pread leaves the descriptor's position alone, so several readers can share one object. A
        // signal's interruption is retried; a short read is returned as it is.
        ssize_t got = ::pread(fd_, into, length, off_t(offset));
        if (got >= 0) return long(got);
        if (errno != EINTR) return -1;
    }
}

}  // namespace stallora::server
