// The installed service keeps its database in a folder of its own user (/var/lib/stallora-cloud).
// Started by root on such a database (an administrator's `stallora-cloud discount add`), the
// program becomes that folder's owner before it opens anything there, so that the files SQLite
// makes beside the database (-wal, -shm) stay the service's and the service can open them.
#pragma once

#include <string>

namespace stallora::server {

// Nothing to do unless running as root on an SQLite file whose folder another user owns. Throws
// std::runtime_error with the reason when the switch fails.
void becomeDatabaseOwner(const std::string& databaseUrl);

}  // namespace stallora::server
