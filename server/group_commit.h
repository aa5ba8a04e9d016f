// The store's one writer. Writes queue here from every thread; the writer takes all that are
// waiting, runs each in a savepoint of one transaction and commits them together, so one sync to
// disk carries the whole batch. Each write's completion runs only after that commit; a write that
// fails is rolled back alone and the rest of its batch lands.
//
// Several replicas write to one PostgreSQL database at once, each batch holding its rows' locks
// until its commit. So that two batches never wait for each other in a circle (a deadlock the
// server only breaks after a second), every batch takes its locks in one order: its writes run
// sorted by the key of the rows they touch, and the statements that every write of a kind
// shares (a row many writes touch, such as a leaderboard's version) run once, after all of them,
// just before the commit.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/sql.h"

namespace stallora::server {


class GroupCommit {
public:
    using Work = std::function<void(SqlConnection&)>;
    // Null on success, else what the work (or the commit) threw.
    using Done = std::function<void(std::exception_ptr)>;

    using Connect = std::function<std::unique_ptr<SqlConnection>()>;
    // Connects at once (and throws when it cannot); after a batch fails as a whole, for instance
    // because the database server went away, the next batch starts on a fresh connection.
    explicit GroupCommit(Connect connect, std::size_t maxBatch = 1000);
    // Finishes every queued write, then stops.
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    struct Write {
        Work work;
        Done done;
        // The rows it touches, as one key ("account:ID"): a batch runs its writes in key order.
        std::string key;
        // Run once per batch after every write (the same statement asked for by several writes
        // runs once), when this write landed; empty: nothing.
        SqlStatement atEnd;
    };
    void submit(Write write);
    void submit(Work work, Done done) { submit({std::move(work), std::move(done), {}, {}}); }

    // Upper bounds of the batch-size counts (the last count is for larger batches).
    static constexpr std::array<std::size_t, 9> kBatchSizeBuckets = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    struct Stats {
        std::uint64_t batches = 0;  // commits, that is syncs to disk
        std::array<std::uint64_t, kBatchSizeBuckets.size() + 1> batchSizes{};  // committed batches by size
        std::uint64_t batchedWrites = 0;  // the writes of those batches, landed or rolled back alone
        std::uint64_t writes = 0;   // writes that landed
        std::uint64_t failed = 0;   // writes rolled back
        std::uint64_t retried = 0;  // attempts the database gave up on (a deadlock), run again
        bool lastWriteFailed = false;  // the latest write reported failed (a full disk, a lost database)
    };
    Stats stats() const;

private:
    struct Job {
        Write write;
        int attempts = 0;
        std::exception_ptr error;
    };
    void run();
    void runBatch(std::deque<Job>& batch);

    Connect connect_;
    std::unique_ptr<SqlConnection> db_;
    std::size_t maxBatch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    Stats stats_;
    std::thread thread_;
};

}  // namespace stallora::server
