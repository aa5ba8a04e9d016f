// The request log, written off the request path: a request only queues its finished line; one
// thread of the log's own comes by a few times a second (or as soon as a batch is full), hands
// the lines to the sink in the order they were queued and flushes once a batch, so neither a
// slow terminal or disk nor waking the writer holds up an answer. Should the sink fall far
// behind, adding waits for room rather than dropping a line or growing without bound.
#pragma once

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
    // `flush` (optional) runs after every batch handed to `sink`.
    explicit RequestLog(Sink sink, std::function<void()> flush = {}, std::size_t maxQueued = 65536);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // Safe from any thread. Once the log is destroyed, every line added has reached the sink
    // and the sink is flushed.
    void add(std::string_view line);

private:
    static constexpr std::size_t kBatch = 4096;
    static constexpr std::chrono::milliseconds kWritePeriod{100};
    void run();

    Sink sink_;
    std::function<void()> flush_;
    std::size_t maxQueued_;
    std::size_t batch_;  // so many queued lines wake the writer at once
    std::mutex mutex_;
    std::condition_variable wake_;  // the writer: a full batch, or stopping
    std::condition_variable room_;  // adders waiting for room: a batch reached the sink
    struct Lines {
        std::string text;               // the lines, back to back
        std::vector<std::size_t> ends;  // where each ends in text
    };
    Lines queued_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace stallora::server
