// The cloud service's requests and answers, free of any HTTP library: the routes under "/g",
// the service-key check, parameter decoding, and the calls of the game (login, profile,
// backup, bonus, leaderboard, discounts). The HTTP server only translates to and from this.
// A call answers when it is ready: a read at once, a write after its commit, a password after
// its hash, each through the completion it was given, from whichever thread finished it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/clock.h"
#include "server/config.h"
#include "server/form.h"
#include "server/hash_pool.h"
#include "server/secrets.h"
#include "server/throttle.h"

namespace stallora::server {

class Store;

struct ApiRequest {
    std::string method;        // "GET", "POST", "PUT", "DELETE"
    std::string path;          // without the query, e.g. "/g/get.php"
    std::string query;         // raw text after "?"
    std::string body;
    std::string contentType;
    std::string authorization;
    std::string remoteAddr;    // whom the request is from, for the throttles
};

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;  // such as Retry-After
    std::string mode;  // the request's mode when it was a known one (for the request log)
    // For the request log: why the request was refused (empty when it was answered), and the
    // account whose session the request carried, when it carried one.
    std::string reason;
    std::string account;
};

using ApiDone = std::function<void(ApiReply)>;

class Api {
public:
    Api(const ServiceConfig& config, Store& store, const Clock& clock,
        HashCost hashCost = HashCost::Interactive);
    ~Api();

    // Answers through `done`, exactly once.
    void handle(ApiRequest request, ApiDone done);
    // The same, waiting for the answer: for tools and benchmarks that may block.
    ApiReply handleNow(const ApiRequest& request);

    struct Call;  // a decoded request on its way (api_call.h)
    using CallPtr = std::shared_ptr<Call>;

private:
    using Handler = void (Api::*)(const CallPtr&);
    struct Route {
        const char* file;
        const char* mode;
        const char* method;
        Handler handler;
        std::vector<std::string> params;
    };
    static const std::vector<Route>& routes();

    bool keysMatch(const std::string& authorization) const;
    // The account whose session token the call carries, or nothing.
    std::optional<std::string> sessionAccount(const Call& call);
    // Throws "too many attempts" while any of the keys has used up its window.
    void checkThrottles(const std::vector<std::pair<ThrottleScope, std::string>>& keys);
    // Counts one attempt against each key, then runs `then` (after the commit).
    void countAttempts(const CallPtr& call, std::vector<std::pair<ThrottleScope, std::string>> keys,
                       std::function<void()> then);
    // Takes one attempt from each key before the work it guards (a password hash, a new
    // account), then runs `then`; a key without room refuses the call with "too many attempts".
    // However many requests arrive at once, no more than a key's limit get through.
    void takeAttempts(const CallPtr& call, std::vector<std::pair<ThrottleScope, std::string>> keys,
                      std::function<void()> then);
    // Queues password work; a full queue answers 503 with Retry-After.
    void hash(const CallPtr& call, std::function<void()> work);

    void login(const CallPtr& call);
    void getProfile(const CallPtr& call);
    void getAllProfiles(const CallPtr& call);
    void registerUser(const CallPtr& call);
    // The call carries an access token Facebook signed for this name, not yet expired.
    bool facebookTokenFor(const Call& call, const std::string& name) const;
    void signIn(const CallPtr& call, const std::string& email, const std::string& userId,
                const std::optional<std::string>& passwordHash);
    void createAccount(const CallPtr& call);
    void updateProfile(const CallPtr& call);
    void updateProfileFix(const CallPtr& call);
    void updateBonusProfile(const CallPtr& call);
    void submitHighScore(const CallPtr& call);
    void leaderboards(const CallPtr& call);
    void discount(const CallPtr& call);

    ServiceConfig config_;
    Store& store_;
    const Clock& clock_;
    HashCost hashCost_;
    HashPool hashes_;
    KnownSecret keysHeader_;  // the Authorization header the game sends with the right keys

    // The leaderboard answer, built once per change of the board: every replica compares the
    // board's version in the database with the one it built from.
    std::mutex boardMutex_;
    std::int64_t boardVersion_ = -1;
    std::string boardBody_;
};

// Wall-clock milliseconds as "YYYY-MM-DD HH:MM:SS" in UTC, the form discount dates are kept in.
std::string utcDateTime(std::int64_t ms);

}  // namespace stallora::server
