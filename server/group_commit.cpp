#include "server/group_commit.h"

#include <algorithm>
#include <set>
#include <vector>

#include "server/sql.h"

namespace stallora::server {

namespace {

// A write the database gave up on for a deadlock with another replica goes into the next batch,
// a few times at most.
constexpr int kMaxAttempts = 3;

bool retryable(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqlError& e) {
        return e.kind() == SqlError::Kind::Retry;
    } catch (...) {
        return false;
    }
}

}  // namespace

GroupCommit::GroupCommit(Connect connect, std::size_t maxBatch)
    : connect_(std::move(connect)), db_(connect_()), maxBatch_(maxBatch), thread_([this] { run(); }) {}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void GroupCommit::submit(Write write) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(write), 0, nullptr});
    }
    wake_.notify_one();
}

GroupCommit::Stats GroupCommit::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void GroupCommit::run() {
    for (;;) {
        std::deque<Job> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to write
            while (!queue_.empty() && batch.size() < maxBatch_) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runBatch(batch);
    }
}

void GroupCommit::runBatch(std::deque<Job>& batch) {
    // Writes of one key keep the order they came in.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Job& a, const Job& b) { return a.write.key < b.write.key; });
    std::deque<Job> again;
    std::exception_ptr batchError;
    bool single = batch.size() == 1;
    bool reused = db_ != nullptr;  // a connection that may have outlived a restart of the server
    bool committing = false;
    try {
        if (!db_) db_ = connect_();
        db_->beginWrite();
        std::set<SqlStatement> atEnd;
        for (Job& job : batch) {
            // One write alone needs no savepoint: the transaction is its savepoint.
            if (!single) db_->savepoint();
            try {
                job.write.work(*db_);
                if (!single) db_->releaseSavepoint();
                if (!job.write.atEnd.empty()) atEnd.insert(job.write.atEnd);
            } catch (...) {
                job.error = std::current_exception();
                if (!single) {
                    db_->rollbackToSavepoint();
                    db_->releaseSavepoint();
                }
            }
        }
        if (single && batch.front().error) {
            db_->rollback();
        } else {
            for (const SqlStatement& statement : atEnd) db_->query(statement.sql, statement.params);
            committing = true;
            db_->commit();
        }
    } catch (...) {
        batchError = std::current_exception();
        // Whatever state the connection is in, the next batch does not inherit it.
        db_.reset();
    }

    // A connection found gone before the commit (the database server restarted since the last
    // batch) took nothing with it: the whole batch runs again on a fresh connection. A loss
    // during the commit is reported, since the commit may have landed.
    bool runAgain = reused && !committing && SqlError::lost(batchError);

    // Decide each write's fate, count it, and only then tell anyone.
    std::vector<std::pair<Done, std::exception_ptr>> reports;
    Stats counted;
    for (Job& job : batch) {
        if (runAgain && job.attempts + 1 < kMaxAttempts) {
            ++job.attempts;
            job.error = nullptr;
            again.push_back(std::move(job));
            continue;
        }
        std::exception_ptr error = batchError ? batchError : job.error;
        if (error && retryable(error)) ++counted.retried;
        if (error && retryable(error) && job.attempts + 1 < kMaxAttempts) {
            ++job.attempts;
            job.error = nullptr;
            again.push_back(std::move(job));
            continue;
        }
        ++(error ? counted.failed : counted.writes);
        counted.lastWriteFailed = error != nullptr;
        reports.emplace_back(std::move(job.write.done), error);
    }
    {
        std::lock_guard lock(mutex_);
        stats_.batches += batchError ? 0 : 1;
        if (!batchError) {
            std::size_t bucket = 0;
            while (bucket < kBatchSizeBuckets.size() && batch.size() > kBatchSizeBuckets[bucket]) ++bucket;
            ++stats_.batchSizes[bucket];
            stats_.batchedWrites += batch.size();
        }
        stats_.writes += counted.writes;
        stats_.failed += counted.failed;
        stats_.retried += counted.retried;
        if (counted.writes + counted.failed > 0) stats_.lastWriteFailed = counted.lastWriteFailed;
        for (auto it = again.rbegin(); it != again.rend(); ++it) queue_.push_front(std::move(*it));
    }
    for (auto& [done, error] : reports) {
        if (done) done(error);
    }
}

}  // namespace stallora::server
