/*
 * Runs picture jobs on background threads, with one mutex over the queue, the running set and the
 * results. A job moves from queue to running to results, and each move is made under one hold of
 * the lock, so a caller can tell an unfinished job from one that is gone. The pictures themselves
 * are made with the lock released.
 */
#include "platform/render/picture_workers.h"

#include <SDL_image.h>

#include <algorithm>

namespace stallora::platform {

int PictureWorkers::automaticThreads() {
    // A few: decoding is bound by memory as much as by cores, and the game thread needs one.
    int cores = int(std::thread::hardware_concurrency());
    // An unknown core count is reported as 0, which becomes 1 thread; 3 cores give 2, and 8 give
    // 4.
    return std::clamp(cores - 1, 1, 4);
}

PictureWorkers::PictureWorkers(int threads) : threadCount_(threads > 0 ? threads : automaticThreads()) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threadCount_ = 0;  // a build without threads: every job is made when it is taken
#endif
    // The image library sets itself up on first use; do it here, once, before any thread reads.
    IMG_Init(IMG_INIT_PNG);
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { run(); });
}

PictureWorkers::~PictureWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A picture being made is finished first, since a thread looks at `stopping_` only between
    // jobs.
    for (auto& t : threads_) t.join();
}

PictureWorkers::JobId PictureWorkers::submit(PictureRequest request) {
    JobId id;
    {
        std::lock_guard lock(mutex_);
        id = next_++;
        queue_.emplace_back(id, std::move(request));
    }
    wake_.notify_one();
    return id;
}

void PictureWorkers::run() {
    for (;;) {
        std::pair<JobId, PictureRequest> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Entered under the lock that took the job off the queue; otherwise take() could find
            // it nowhere and return an empty picture.
            running_[job.first] = false;
        }
        PreparedPicture made = preparePicture(job.second, maxPageSide_);
        {
            std::lock_guard lock(mutex_);
            bool cancelled = running_[job.first];
            running_.erase(job.first);
            if (!cancelled) results_.emplace(job.first, std::move(made));
        }
        // Wakes every waiter, as each waits for its own id, and does so for cancelled jobs too, or
        // their waiters would sleep on.
        done_.notify_all();
    }
}

PreparedPicture PictureWorkers::take(JobId id) {
    std::unique_lock lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.first == id; });
    if (queued != queue_.end()) {
        PictureRequest request = std::move(queued->second);
        queue_.erase(queued);
        // Released so that the threads can go on while this one is made here.
        lock.unlock();
        return preparePicture(request, maxPageSide_);
    }
    done_.wait(lock, [&] { return results_.count(id) || !running_.count(id); });
    auto it = results_.find(id);
    if (it == results_.end()) return {};  // never submitted, or cancelled
    PreparedPicture out = std::move(it->second);
    results_.erase(it);
    return out;
}

std::optional<PreparedPicture> PictureWorkers::tryTake(JobId id) {
    std::lock_guard lock(mutex_);
    auto it = results_.find(id);
    if (it == results_.end()) return std::nullopt;
    PreparedPicture out = std::move(it->second);
    results_.erase(it);
    return out;
}

void PictureWorkers::cancel(JobId id) {
    std::lock_guard lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.first == id; });
    if (queued != queue_.end()) queue_.erase(queued);
    // Only marked: run() reads the mark when the picture is made, then drops both.
    if (auto r = running_.find(id); r != running_.end()) r->second = true;
    results_.erase(id);
}

std::size_t PictureWorkers::pending() const {
    std::lock_guard lock(mutex_);
    // Finished results not yet taken are not counted; cancelled jobs still running are.
    return queue_.size() + running_.size();
}

}  // namespace stallora::platform
