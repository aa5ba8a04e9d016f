#include "server/request_log.h"

#include <algorithm>

namespace stallora::server {

RequestLog::RequestLog(Sink sink, std::function<void()> flush, std::size_t maxQueued)
    : sink_(std::move(sink)), flush_(std::move(flush)), maxQueued_(std::max<std::size_t>(maxQueued, 1)),
      batch_(std::min(kBatch, maxQueued_)), writer_([this] { run(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();  // the writer empties the queue before it ends
}

void RequestLog::add(std::string line) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return queued_.size() < maxQueued_; });
    queued_.push_back(std::move(line));
    // The writer comes by itself every kWritePeriod; it is woken only for a full batch.
    if (queued_.size() == batch_) wake_.notify_one();
}

void RequestLog::run() {
    std::vector<std::string> lines;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWritePeriod, [&] {
            return queued_.size() >= batch_ || stopping_;
        });
        if (queued_.empty()) {
            if (stopping_) return;  // everything written
            continue;
        }
        lines.swap(queued_);
        lock.unlock();
        for (const std::string& line : lines) {
            try {
                sink_(line);
            } catch (...) {
                // A line the sink could not take is lost; the service goes on.
            }
        }
        if (flush_) flush_();
        lines.clear();
        lock.lock();
        room_.notify_all();
    }
}

}  // namespace stallora::server
