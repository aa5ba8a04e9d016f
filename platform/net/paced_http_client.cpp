/*
 * Stands between the game and the real client, numbering requests and holding each answer in
 * `arrived_` until `poll` hands it over. Normally that happens in arrival order, and `heard_` is
 * told each number so that a recording can list it. In a replay the schedule decides instead: an
 * answer is released when its recorded time comes, even if it arrived long before. Numbers match
 * only if the replayed run sends its requests in the recorded order.
 */
#include "platform/net/paced_http_client.h"

#include <algorithm>
#include <chrono>

namespace stallora::platform::net {

void PacedHttpClient::send(HttpRequest request, HttpCompletion completion) {
    // The first request after `startNumbering` gets number 1.
    std::uint64_t number = ++sent_;
    std::uint64_t generation = generation_;
    inner_.send(std::move(request),
                [this, number, generation, completion = std::move(completion)](const HttpResult& result) mutable {
                    // An answer to a request made before the numbering started again is not
                    // part of what is being recorded or replayed.
                    if (generation != generation_) {
                        if (completion) completion(result);
                        return;
                    }
                    arrived_[number] = Arrival{result, std::move(completion)};
                    arrivalOrder_.push_back(number);
                });
}

void PacedHttpClient::poll() {
    deliverRefusals();
    inner_.poll();
    // With request 2 due at 100 ms and request 1 at 250 ms, a poll at 120 ms hands over request 2
    // and keeps request 1 back.
    while (replaying_ && nextDue_ < schedule_.size() && schedule_[nextDue_].time <= now_()) {
        const AnswerTime& due = schedule_[nextDue_];
        if (!arrived_.count(due.request)) {
            // Numbers are given in sending order, so one above `sent_` belongs to no request yet
            // and waiting could not bring its answer.
            if (due.request > sent_) {
                leaveRecording("the recording has the answer to request " + std::to_string(due.request) + " at " +
                               std::to_string(due.time) + " ms, a request this run has not made");
                break;
            }
            // Due now and still on its way: the replay waits for it, as the recording's frame did.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs_);
            while (!arrived_.count(due.request) && std::chrono::steady_clock::now() < deadline) {
                inner_.waitForActivity(50);
                inner_.poll();
            }
            if (!arrived_.count(due.request)) {
                leaveRecording("the answer to request " + std::to_string(due.request) + " did not come");
                break;
            }
        }
        // Copied, and the index advanced, before the completion runs: it may stop the replay,
        // which clears the schedule `due` refers to.
        std::uint64_t request = due.request;
        ++nextDue_;
        handOver(request);
    }
    if (replaying_) return;  // what the recording does not list is kept back
    // Taken out first because `handOver` erases from `arrivalOrder_`, which would disturb a walk
    // over it.
    auto order = std::move(arrivalOrder_);
    arrivalOrder_.clear();
    for (std::uint64_t request : order) handOver(request);
}

void PacedHttpClient::handOver(std::uint64_t request) {
    auto it = arrived_.find(request);
    if (it == arrived_.end()) return;
    Arrival arrival = std::move(it->second);
    // Forgotten in both containers before any callback runs, so a completion that polls again
    // cannot get the same answer twice.
    arrived_.erase(it);
    std::erase(arrivalOrder_, request);
    if (heard_) heard_(request);
    if (arrival.completion) arrival.completion(arrival.result);
}

void PacedHttpClient::leaveRecording(const std::string& why) {
    // With this off, the current `poll` goes on to release the answers held so far.
    replaying_ = false;
    if (lost_) lost_(why);
}

void PacedHttpClient::startNumbering() {
    ++generation_;
    sent_ = 0;
}

void PacedHttpClient::record(std::function<void(std::uint64_t request)> heard) {
    // Recording during a replay keeps the numbers already running, as a restart would break their
    // match with the schedule.
    if (!replaying_) startNumbering();
    heard_ = std::move(heard);
}

void PacedHttpClient::replay(std::vector<AnswerTime> schedule, std::function<Millis()> now,
                             std::function<void(const std::string& why)> lost, int patienceMs) {
    startNumbering();
    // Stable, so answers recorded at the same millisecond keep the order in which they were handed
    // over.
    std::stable_sort(schedule.begin(), schedule.end(),
                     [](const AnswerTime& a, const AnswerTime& b) { return a.time < b.time; });
    schedule_ = std::move(schedule);
    nextDue_ = 0;
    now_ = std::move(now);
    lost_ = std::move(lost);
    patienceMs_ = patienceMs;
    replaying_ = true;
}

void PacedHttpClient::stopReplay() {
    // Answers still held back are not lost: the next `poll` delivers them in arrival order.
    replaying_ = false;
    schedule_.clear();
    nextDue_ = 0;
    now_ = {};
    lost_ = {};
}

}  // namespace stallora::platform::net
