/*
 * Runs submitted work on a fixed set of threads that share one queue under one mutex.
 */
#include "server/hash_pool.h"

#include <algorithm>

namespace stallora::server {

HashPool::HashPool(int threads, std::size_t queueLimit) : queueLimit_(queueLimit) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

HashPool::~HashPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool HashPool::submit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        // The limit covers waiting work only; items already running have left the queue.
        if (queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
}

void HashPool::run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Empty here means stopping, so queued work is finished before the threads leave.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs unlocked, so others can submit or take work meanwhile. It must not throw: an
        // exception leaving a thread ends the program.
        work();
    }
}

}  // namespace stallora::server
