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

void RequestLog::add(std::string_view line) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return queued_.ends.size() < maxQueued_; });
    queued_.text += line;
    queued_.ends.push_back(queued_.text.size());
    // The writer comes by itself every kWritePeriod; it is woken only for a full batch.
    if (queued_.ends.size() == batch_) wake_.notify_one();
}

void RequestLog::run() {
    // Two batches take turns, so their memory is kept and reused, and every line's memory is
    // taken and given back by the thread that wrote it.
    Lines lines;
    std::string line;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWritePeriod, [&] {
            return queued_.ends.size() >= batch_ || stopping_;
        });
        if (queued_.ends.empty()) {
            if (stopping_) return;  // everything written
            continue;
        }
        std::swap(lines, queued_);
        lock.unlock();
        std::size_t start = 0;
        for (std::size_t end : lines.ends) {
            line.assign(lines.text, start, end - start);
            start = end;
            try {
                sink_(line);
            } catch (...) {
                // A line the sink could not take is lost; the service goes on.
            }
        }
        if (flush_) flush_();
        lines.text.clear();
        lines.ends.clear();
        lock.lock();
        room_.notify_all();
    }
}

}  // namespace stallora::server
