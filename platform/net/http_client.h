// Asynchronous HTTP requests for the game: send returns at once, poll() delivers the finished
// ones on the calling (main) thread. Two forms: CurlHttpClient (real) and ScriptedHttpClient.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stallora::platform::net {

struct HttpRequest {
    std::string method = "GET";        // GET, POST, PUT, DELETE
    std::string url;                   // absolute, with scheme
    std::vector<std::string> headers;  // "Name: value"
    std::optional<std::string> body;   // none: no body is sent at all
};

// Either a network failure (error set, body empty) or a completed request with its body. The
// status is informative only: an answer with any status counts as completed.
struct HttpResult {
    std::string error;
    std::string body;
    long status = 0;
    bool failed() const { return !error.empty(); }
};

using HttpCompletion = std::function<void(const HttpResult&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the request; the completion runs later, from poll(), exactly once.
    virtual void send(HttpRequest request, HttpCompletion completion) = 0;
    // Advances every request and runs the completions of those that ended, in arrival order.
    // Called once a frame by the main loop; never blocks.
    virtual void poll() = 0;
    // Requests still waiting for their completion.
    virtual std::size_t pending() const = 0;
    // Waits up to `maxMs` real milliseconds for network activity (headless runs pace themselves
    // with it while requests are in flight). The scripted form returns at once.
    virtual void waitForActivity(int maxMs) { (void)maxMs; }
    // The longest a request may take before it fails, when this form bounds it.
    virtual std::optional<long> totalTimeoutMs() const { return std::nullopt; }

    // Delivers a failure from the next poll() without sending anything (a refused request keeps
    // the same asynchronous shape as a real failure).
    void failLater(std::string error, HttpCompletion completion);

protected:
    // Runs the failures queued by failLater; each form calls it first thing in poll().
    void deliverRefusals();
    std::size_t refusalsPending() const { return refusals_.size(); }

private:
    std::deque<std::pair<std::string, HttpCompletion>> refusals_;
};

// The client of the running game, polled by the main loop (created on first use).
HttpClient& sharedHttpClient();
// The same client, with the pacing that recordings and replays use.
class PacedHttpClient;
PacedHttpClient& pacedHttpClient();

}  // namespace stallora::platform::net
