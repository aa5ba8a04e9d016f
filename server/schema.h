// The database schema as a list of numbered migrations, the same steps for SQLite and for
// PostgreSQL (each step one text, with the few words the dialects spell differently filled in),
// applied in order on start; the database records how far it has come.
#pragma once

namespace stallora::server {

class SqlConnection;

// Brings the database up to the newest schema in one transaction; a database from a newer build
// is refused rather than written with the wrong shape. Replicas starting together take turns.
void migrate(SqlConnection& db);
// Only up to the given step (for testing the later steps on data of an earlier schema).
void migrate(SqlConnection& db, int upTo);
int latestSchemaVersion();

}  // namespace stallora::server
