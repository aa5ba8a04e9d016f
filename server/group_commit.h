// The store's one writer. Writes queue here from every thread; the writer takes all that are
// waiting, runs each in a savepoint of one transaction and commits them together, so one sync to
// disk carries the whole batch. Each write's completion runs only after that commit; a write that
// fails is rolled back alone and the rest of its batch lands.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace stallora::server {

class SqlConnection;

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

    void submit(Work work, Done done);

    struct Stats {
        std::uint64_t batches = 0;  // commits, that is syncs to disk
        std::uint64_t writes = 0;   // writes that landed
        std::uint64_t failed = 0;   // writes rolled back
    };
    Stats stats() const;

private:
    struct Job {
        Work work;
        Done done;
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
