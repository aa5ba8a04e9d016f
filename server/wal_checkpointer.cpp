/*
 * Runs passive checkpoints of one SQLite database on a background thread. The commit hook sets a
 * flag under the mutex and signals; the thread sleeps until then, clears the flag and checkpoints
 * over a connection of its own. Once the log is long enough, the hook checkpoints on the
 * committing thread instead.
 */
#include "server/wal_checkpointer.h"

#include <sqlite3.h>

namespace stallora::server {

WalCheckpointer::WalCheckpointer(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

// The connection keeps a raw pointer to this object, so it must not commit once the object is
// gone.
void WalCheckpointer::watch(sqlite3* db) { sqlite3_wal_hook(db, &WalCheckpointer::onCommit, this); }

int WalCheckpointer::checkpoints() const {
    std::lock_guard lock(mutex_);
    return checkpoints_;
}

int WalCheckpointer::onCommit(void* self, sqlite3* db, const char* name, int frames) {
    if (frames >= kFramesBeforeWriterCheckpoints) {
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kFramesBeforeCheckpoint) {
        static_cast<WalCheckpointer*>(self)->wake();
    }
    return SQLITE_OK;
}

void WalCheckpointer::wake() {
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::run() {
    sqlite3* db = nullptr;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return due_ || stopping_; });
            if (stopping_) break;
            // Cleared before the checkpoint runs, so a commit that lands meanwhile asks for
            // another round.
            due_ = false;
        }
        if (!db && sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // A failed open can still leave a handle to close.
            sqlite3_close(db);
            db = nullptr;
            continue;  // the next commit asks again
        }
        // A reader still on old frames only shortens this round; the next one goes further.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) {
            std::lock_guard lock(mutex_);
            ++checkpoints_;
        }
    }
    sqlite3_close(db);
}

}  // namespace stallora::server
