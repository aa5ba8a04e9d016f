// The database schema as a list of numbered migrations, applied in order on start; the file's
// user_version records how far it has come.
#pragma once

namespace stallora::server {

class Database;

// Brings the file up to the newest schema in one transaction; a file from a newer build is
// refused rather than written with the wrong shape.
void migrate(Database& db);
int schemaVersion(Database& db);

}  // namespace stallora::server
