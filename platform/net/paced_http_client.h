// The game's HTTP client as the loop sees it: the real one underneath, with answers numbered by
// the order their requests were sent, so that a recording can say on which frame each answer
// reached the game and its replay can hand each over on that same frame, however fast the
// network is this time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/net/http_client.h"

namespace stallora::platform::net {

// The answer to the `request`-th request sent (from 1) reached the game at `time`.
struct AnswerTime {
    Millis time = 0;
    std::uint64_t request = 0;
};

class PacedHttpClient : public HttpClient {
public:
    explicit PacedHttpClient(HttpClient& inner) : inner_(inner) {}

    void send(HttpRequest request, HttpCompletion completion) override;
    // Answers as they come; while replaying, each only once its recorded time has come, waiting
    // (in real time) for one that is due and not here yet.
    void poll() override;
    std::size_t pending() const override { return inner_.pending() + arrived_.size(); }
    void waitForActivity(int maxMs) override { inner_.waitForActivity(maxMs); }
    std::optional<long> totalTimeoutMs() const override { return inner_.totalTimeoutMs(); }

    // A recording: hears the number of each request whose answer has just been handed over.
    // Numbering starts again from 1 (unless a replay is numbering them already).
    void record(std::function<void(std::uint64_t request)> heard);
    void stopRecording() { heard_ = {}; }
    // A replay: answers are handed over in the order and at the times given (times on `now`);
    // answers it does not list are kept back. Numbering starts again from 1. When an answer is
    // due to a request never made, or does not come within `patienceMs` of real time, the replay
    // has left the recording: `lost` hears why once and answers flow freely from then on.
    void replay(std::vector<AnswerTime> schedule, std::function<Millis()> now,
                std::function<void(const std::string& why)> lost, int patienceMs = 60'000);
    // Answers flow as they come again (those kept back go out with the next poll).
    void stopReplay();
    bool replaying() const { return replaying_; }

private:
    struct Arrival {
        HttpResult result;
        HttpCompletion completion;
    };
    void startNumbering();
    void handOver(std::uint64_t request);
    void leaveRecording(const std::string& why);

    HttpClient& inner_;
    std::uint64_t sent_ = 0;
    std::uint64_t generation_ = 0;  // answers to requests of an earlier numbering are not ours
    std::map<std::uint64_t, Arrival> arrived_;  // by request number
    std::vector<std::uint64_t> arrivalOrder_;
    std::function<void(std::uint64_t)> heard_;
    bool replaying_ = false;
    std::vector<AnswerTime> schedule_;
    std::size_t nextDue_ = 0;
    std::function<Millis()> now_;
    std::function<void(const std::string&)> lost_;
    int patienceMs_ = 60'000;
};

}  // namespace stallora::platform::net
