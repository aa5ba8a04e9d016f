/*
 * Finds who owns the folder of an SQLite file and switches the whole process to that user and
 * group for good, keeping no supplementary groups.
 */
#include "server/database_owner.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "server/sql.h"

namespace stallora::server {

void becomeDatabaseOwner(const std::string& databaseUrl) {
    if (geteuid() != 0) return;
    std::optional<std::string> file = sqliteFileOf(databaseUrl);
    if (!file || file->empty()) return;
    std::filesystem::path folder = std::filesystem::path(*file).parent_path();
    // A bare name such as "game.db" has an empty parent path, which stands for the working
    // directory.
    if (folder.empty()) folder = ".";
    struct stat owner {};
    // A folder that cannot be looked at raises no error: the process stays root.
    if (stat(folder.c_str(), &owner) != 0 || owner.st_uid == 0) return;
    // Groups first: after setuid there is no right left to change them.
    if (setgroups(0, nullptr) != 0 || setgid(owner.st_gid) != 0 || setuid(owner.st_uid) != 0) {
        throw std::runtime_error("cannot become the owner of " + folder.string() + " (uid " +
                                 std::to_string(owner.st_uid) + "): " + std::strerror(errno));
    }
}

}  // namespace stallora::server
