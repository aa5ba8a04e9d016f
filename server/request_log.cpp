#include "server/request_log.h"

#include <algorithm>
#include <memory>

#include "server/console.h"

namespace stallora::server {

RequestLog::RequestLog(Sink sink, Flush flush, std::size_t maxQueued, std::function<void()> firstDrop)
    : sink_(std::move(sink)), flush_(std::move(flush)), maxQueued_(std::max<std::size_t>(maxQueued, 1)),
      batch_(std::min(kBatch, maxQueued_)), firstDrop_(std::move(firstDrop)), writer_([this] { run(); }) {}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();  // the writer empties the queue before it ends
}

void RequestLog::countDropped(std::size_t lines) {
    if (lines == 0) return;
    if (dropped_.fetch_add(lines) == 0 && firstDrop_) firstDrop_();
}

void RequestLog::add(std::string_view line) {
    {
        std::lock_guard lock(mutex_);
        if (queued_.ends.size() < maxQueued_) {
            queued_.text += line;
            queued_.ends.push_back(queued_.text.size());
            // The writer comes by itself every kWritePeriod; it is woken only for a full batch.
            if (queued_.ends.size() == batch_) wake_.notify_one();
            return;
        }
    }
    countDropped(1);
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
        std::size_t start = 0, refused = 0;
        for (std::size_t end : lines.ends) {
            line.assign(lines.text, start, end - start);
            start = end;
            try {
                sink_(line);
            } catch (...) {
                ++refused;  // a line the sink could not take is lost; the service goes on
            }
        }
        if (flush_) refused += flush_();
        countDropped(refused);
        lines.text.clear();
        lines.ends.clear();
        lock.lock();
    }
}

DescriptorOutput descriptorOutput(int fd, int patienceMs) {
    struct State {
        std::string pending;
        bool stuck = false;  // the last batch did not go out whole
    };
    auto state = std::make_shared<State>();
    DescriptorOutput output;
    output.sink = [state](const std::string& line) {
        state->pending += line;
        state->pending += '\n';
    };
    output.flush = [state, fd, patienceMs]() -> std::size_t {
        std::size_t written = writeWithin(fd, state->pending, state->stuck ? 0 : patienceMs);
        // A line cut part way is counted lost with those after it.
        std::size_t lost = std::count(state->pending.begin() + static_cast<std::ptrdiff_t>(written),
                                      state->pending.end(), '\n');
        state->stuck = written < state->pending.size();
        state->pending.clear();
        return lost;
    };
    return output;
}

}  // namespace stallora::server
