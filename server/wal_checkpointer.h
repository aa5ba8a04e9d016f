// Folds an SQLite file's write-ahead log back into the database on a thread of its own, so the
// writer's commits never stop to do it (SQLite would otherwise checkpoint inside the commit that
// crosses the log's size, adding a second sync to that batch). Passive: it never waits for, nor
// holds up, a reader or the writer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace stallora::server {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::string path);
    // Stops the thread; the last connection to close checkpoints what is left.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Hands the commits of `db` to this checkpointer instead of SQLite's own.
    void watch(sqlite3* db);
    // Checkpoints completed so far (for tests).
    int checkpoints() const;

    static constexpr int kFramesBeforeCheckpoint = 1000;  // SQLite's own default
    // While commits keep coming, a checkpoint beside them never quite catches up, and the log
    // only starts again from its beginning after one that did: past this many frames the
    // writer finishes the checkpoint itself (the part left is small), so the log stays bounded.
    static constexpr int kFramesBeforeWriterCheckpoints = 4000;

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int frames);
    void wake();
    void run();

    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    int checkpoints_ = 0;
    std::thread thread_;
};

}  // namespace stallora::server
