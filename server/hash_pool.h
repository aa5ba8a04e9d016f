// Password hashing off the request path: a few threads of its own and a bounded queue. An
// interactive argon2id hash takes about 0.1 s and 64 MiB, so a flood of registrations waits here
// (or is turned away when the queue is full) while every other request goes on.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stallora::server {

class HashPool {
public:
    HashPool(int threads, std::size_t queueLimit);
    // Runs what is queued, then stops.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Queues the work; false (and nothing queued) when the queue is full.
    bool submit(std::function<void()> work);

private:
    void run();

    std::size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace stallora::server
