// A small pool of threads that make pictures (read, scale, trim, pack) away from the game
// thread. A result is handed over only when the game thread takes it, so when it takes effect is
// the game's choice alone, never the threads' timing: with any number of threads the game sees
// the same pictures at the same moments.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/render/prepared_picture.h"

namespace stallora::platform {

class PictureWorkers {
public:
    using JobId = std::uint64_t;

    // `threads` 0 picks a few by the machine's cores; 1 is one background thread.
    explicit PictureWorkers(int threads = 0);
    ~PictureWorkers();
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    int threads() const { return threadCount_; }
    static int automaticThreads();

    // Pages made from now on are at most `side` pixels a side.
    void setMaxPageSide(int side) { maxPageSide_ = side; }
    JobId submit(PictureRequest request);
    // The job's result, waiting for it; a job no thread has begun yet is made on the spot.
    PreparedPicture take(JobId id);
    // The job's result if a thread has finished it, without waiting.
    std::optional<PreparedPicture> tryTake(JobId id);
    // Forgets a job; one already running finishes and is thrown away.
    void cancel(JobId id);
    std::size_t pending() const;

private:
    void run();

    int threadCount_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::pair<JobId, PictureRequest>> queue_;
    std::map<JobId, PreparedPicture> results_;
    std::map<JobId, bool> running_;  // true: cancelled while running
    JobId next_ = 1;
    std::atomic<int> maxPageSide_{kMaxPageSide};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace stallora::platform
