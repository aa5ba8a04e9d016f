// The request log, written off the request path: a request only queues its finished line; one
// thread of the log's own comes by a few times a second (or as soon as a batch is full), hands
// the lines to the sink in the order they were queued and flushes once a batch, so neither a
// slow terminal or disk nor waking the writer holds up an answer. Should the sink fall far
// behind (standard output on a pipe nobody reads), a line that finds the queue full is dropped
// and counted, never waited for: a request never blocks on its log line.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace stallora::server {

class RequestLog {
public:
    using Sink = std::function<void(const std::string&)>;
    // Runs after every batch handed to the sink; returns how many of the batch's lines it could
    // not write after all (they count as dropped).
    using Flush = std::function<std::size_t()>;
    // `firstDrop` (optional) runs once, on the first line dropped, from the thread dropping it.
    explicit RequestLog(Sink sink, Flush flush = {}, std::size_t maxQueued = 65536,
                        std::function<void()> firstDrop = {});
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Safe from any thread; never waits for the sink. Once the log is destroyed, every line
    // added has reached the sink or been counted as dropped, and the sink is flushed.
    void add(std::string_view line);
    // Lines lost so far: the queue was full, or the sink refused them.
    std::uint64_t dropped() const { return dropped_; }

private:
    static constexpr std::size_t kBatch = 4096;
    static constexpr std::chrono::milliseconds kWritePeriod{100};
    void run();
    void countDropped(std::size_t lines);

    Sink sink_;
    Flush flush_;
    std::size_t maxQueued_;
    std::size_t batch_;  // so many queued lines wake the writer at once
    std::function<void()> firstDrop_;
    std::atomic<std::uint64_t> dropped_{0};
    std::mutex mutex_;
    std::condition_variable wake_;  // the writer: a full batch, or stopping
    struct Lines {
        std::string text;               // the lines, back to back
        std::vector<std::size_t> ends;  // where each ends in text
    };
    Lines queued_;
    bool stopping_ = false;
    std::thread writer_;
};

// A sink and its flush writing the lines to a file descriptor (standard output): each batch in
// one go, waiting a bounded time for room; once the reader has stopped taking lines, each batch
// is tried without waiting, so the log's thread never hangs and the service can still stop.
struct DescriptorOutput {
    RequestLog::Sink sink;
    RequestLog::Flush flush;
};
DescriptorOutput descriptorOutput(int fd, int patienceMs = 1'000);

}  // namespace stallora::server
