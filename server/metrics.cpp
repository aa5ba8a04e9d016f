/*
 * Counts finished requests and writes the totals as Prometheus text. A request's status and body
 * are reduced to an outcome, which countRequest adds, with the latency, to a shard picked by the
 * calling thread. render sums the shards into one map sorted by call name and prints from that
 * copy, adding the figures its caller passes in as gauges. It locks one shard at a time, so
 * requests counted meanwhile may be in the sums or not.
 */
#include "server/metrics.h"

#include <cstdio>
#include <functional>
#include <map>
#include <thread>

namespace stallora::server {

namespace {
// The order in which render prints outcomes. The counts are indexed by the enum's value, so a new
// outcome needs an entry here, a name in outcomeName and a larger array in Call.
constexpr std::array<Outcome, 4> kOutcomes = {Outcome::Answered, Outcome::Refused, Outcome::Throttled, Outcome::Failed};

// A label value as the text format wants it: backslash, quote and line breaks escaped.
std::string labelValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        // A raw line break would end the sample line early, so it becomes a backslash and an n,
        // and the character itself is skipped.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// Seventeen significant digits bring any double back exactly, and whole counts up to 2^53 print
// without a fraction or exponent. A value such as 0.1 shows as 0.10000000000000001.
void sample(std::string& out, const std::string& name, double value) {
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", value);
    out += name;
    out += ' ';
    out += number;
    out += '\n';
}
}  // namespace

std::string_view outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Answered: return "answered";
        case Outcome::Refused: return "refused";
        case Outcome::Throttled: return "throttled";
        case Outcome::Failed: return "failed";
    }
    return "answered";
}

Outcome outcomeOf(int status, std::string_view body) {
    // 429 has to be tested before the 4xx range, which would otherwise count it as refused.
    if (status == 429) return Outcome::Throttled;
    if (status >= 500) return Outcome::Failed;
    if (status >= 400) return Outcome::Refused;
    // rfind from position 0 can match only at the start, so this is a prefix test: "error 5" with
    // status 200 is refused, "no error" is answered.
    if (body.rfind("erro", 0) == 0 || body.rfind("fail", 0) == 0) return Outcome::Refused;
    return Outcome::Answered;
}

void Metrics::countRequest(std::string_view call, Outcome outcome, double seconds) {
    // A thread always lands on the same shard, but two threads can hash to one, so the lock is
    // still needed.
    Shard& shard = shards_[std::hash<std::thread::id>{}(std::this_thread::get_id()) % kShards];
    std::lock_guard lock(shard.mutex);
    auto found = shard.calls.find(std::string(call));
    if (found == shard.calls.end()) found = shard.calls.emplace(std::string(call), Call{}).first;
    Call& counts = found->second;
    ++counts.outcomes[static_cast<std::size_t>(outcome)];
    // Finds the first bound not below the time: 0.003 passes 0.0005, 0.001 and 0.0025 and stops at
    // index 3, the 0.005 bucket. A time equal to a bound stays in that bucket, and one above 2.5
    // falls into the extra last slot.
    std::size_t bucket = 0;
    while (bucket < kLatencyBuckets.size() && seconds > kLatencyBuckets[bucket]) ++bucket;
    ++counts.buckets[bucket];
    counts.seconds += seconds;
}

std::string Metrics::render(const MetricsGauges& gauges) const {
    std::map<std::string, Call> calls;  // the shards summed, in name order
    for (const Shard& shard : shards_) {
        std::lock_guard lock(shard.mutex);
        for (const auto& [name, counts] : shard.calls) {
            Call& sum = calls[name];
            for (std::size_t i = 0; i < sum.outcomes.size(); ++i) sum.outcomes[i] += counts.outcomes[i];
            for (std::size_t i = 0; i < sum.buckets.size(); ++i) sum.buckets[i] += counts.buckets[i];
            sum.seconds += counts.seconds;
        }
    }
    std::string out;
    std::uint64_t throttled = 0;
    header(out, "stallora_requests_total", "counter", "Requests answered, by call (the game's mode) and outcome.");
    for (const auto& [name, counts] : calls) {
        for (Outcome outcome : kOutcomes) {
            std::uint64_t n = counts.outcomes[static_cast<std::size_t>(outcome)];
            // Added up before zero counts are skipped and kept for
            // stallora_throttle_refusals_total below, which thus agrees with the throttled samples
            // here.
            if (outcome == Outcome::Throttled) throttled += n;
            if (n == 0) continue;
            sample(out, "stallora_requests_total{call=\"" + labelValue(name) + "\",outcome=\"" +
                            std::string(outcomeName(outcome)) + "\"}",
                   double(n));
        }
    }
    header(out, "stallora_request_duration_seconds", "histogram",
           "Time from a request read whole to its answer handed to the connection, by call.");
    for (const auto& [name, counts] : calls) {
        std::string call = "call=\"" + labelValue(name) + "\"";
        // Stored buckets hold only their own requests, while the format wants each to include the
        // smaller ones: 2, 0, 3 is written as 2, 2, 5. The last running total is therefore also
        // the count.
        std::uint64_t cumulative = 0;
        for (std::size_t i = 0; i < counts.buckets.size(); ++i) {
            cumulative += counts.buckets[i];
            char le[32];
            if (i < kLatencyBuckets.size()) {
                std::snprintf(le, sizeof le, "%g", kLatencyBuckets[i]);
            } else {
                std::snprintf(le, sizeof le, "+Inf");
            }
            sample(out, "stallora_request_duration_seconds_bucket{" + call + ",le=\"" + le + "\"}", double(cumulative));
        }
        sample(out, "stallora_request_duration_seconds_sum{" + call + "}", counts.seconds);
        sample(out, "stallora_request_duration_seconds_count{" + call + "}", double(cumulative));
    }
    header(out, "stallora_open_connections", "gauge", "Client connections open now.");
    sample(out, "stallora_open_connections", gauges.openConnections);
    header(out, "stallora_throttle_refusals_total", "counter", "Requests refused with 429 by a throttle.");
    sample(out, "stallora_throttle_refusals_total", double(throttled));
    header(out, "stallora_group_commit_batch_size", "histogram", "Writes committed together in one transaction.");
    std::uint64_t cumulative = 0;
    for (std::size_t i = 0; i < gauges.writer.batchSizes.size(); ++i) {
        cumulative += gauges.writer.batchSizes[i];
        // The last entry has no bound of its own and becomes +Inf; testing i + 1 keeps the index
        // inside the bounds.
        std::string le = i + 1 < gauges.writer.batchSizes.size()
                             ? std::to_string(GroupCommit::kBatchSizeBuckets[i])
                             : std::string("+Inf");
        sample(out, "stallora_group_commit_batch_size_bucket{le=\"" + le + "\"}", double(cumulative));
    }
    sample(out, "stallora_group_commit_batch_size_sum", double(gauges.writer.batchedWrites));
    sample(out, "stallora_group_commit_batch_size_count", double(cumulative));
    header(out, "stallora_group_commit_writes_failed_total", "counter", "Writes rolled back.");
    sample(out, "stallora_group_commit_writes_failed_total", double(gauges.writer.failed));
    header(out, "stallora_log_lines_dropped_total", "counter",
           "Request log lines dropped because the log's output did not keep up.");
    sample(out, "stallora_log_lines_dropped_total", double(gauges.droppedLogLines));
    header(out, "stallora_database_errors_total", "counter", "Reads and writes the database failed.");
    sample(out, "stallora_database_errors_total", double(gauges.databaseErrors));
    return out;
}

}  // namespace stallora::server
