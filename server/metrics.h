// What the service counts for an operator's scraper, served as Prometheus' text format on a
// listener of its own (--metrics): requests by call and outcome, their latency, open
// connections, throttle refusals, the writer's batch sizes, dropped log lines, database errors.
// Counting is cheap from any thread (a shard of the counts per thread, each with its own lock).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/group_commit.h"

namespace stallora::server {

// How a request ended, as the request log and the metrics name it.
enum class Outcome { Answered, Refused, Throttled, Failed };
std::string_view outcomeName(Outcome outcome);
// 429: throttled; 5xx: failed; other 4xx, or an "erro"/"fail" answer: refused.
Outcome outcomeOf(int status, std::string_view body);

// What the service reads off its parts when it is scraped.
struct MetricsGauges {
    int openConnections = 0;
    std::uint64_t droppedLogLines = 0;
    std::uint64_t databaseErrors = 0;
    GroupCommit::Stats writer;
};

class Metrics {
public:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kLatencyBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                               0.05,   0.1,   0.25,   0.5,   1,     2.5};
    // `call`: the mode, or "web", "health", "livez", "-".
    void countRequest(std::string_view call, Outcome outcome, double seconds);
    std::string render(const MetricsGauges& gauges) const;

private:
    struct Call {
        std::array<std::uint64_t, 4> outcomes{};
        std::array<std::uint64_t, kLatencyBuckets.size() + 1> buckets{};  // the last: +Inf
        double seconds = 0;
    };
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::string, Call> calls;
    };
    static constexpr std::size_t kShards = 16;
    std::array<Shard, kShards> shards_;
};

}  // namespace stallora::server
