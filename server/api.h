// The cloud service's requests and answers, free of any HTTP library: the routes under "/g",
// the service-key check, parameter decoding, and the calls of the game (login, profile,
// backup, bonus, leaderboard, discounts). The HTTP server only translates to and from this.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/clock.h"
#include "server/config.h"
#include "server/form.h"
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
    std::string remoteAddr;
};

struct ApiReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string mode;  // the request's mode when it was a known one (for the request log)
};

class Api {
public:
    Api(const ServiceConfig& config, Store& store, const Clock& clock,
        HashCost hashCost = HashCost::Interactive, ThrottlePolicy throttle = {});

    ApiReply handle(const ApiRequest& request);

    struct Call;  // a decoded request (api_call.h)

private:
    using Handler = ApiReply (Api::*)(Call&);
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

    ApiReply login(Call& call);
    ApiReply getProfile(Call& call);
    ApiReply getAllProfiles(Call& call);
    ApiReply registerUser(Call& call);
    ApiReply updateProfile(Call& call);
    ApiReply updateProfileFix(Call& call);
    ApiReply updateBonusProfile(Call& call);
    ApiReply submitHighScore(Call& call);
    ApiReply leaderboards(Call& call);
    ApiReply discount(Call& call);

    ServiceConfig config_;
    Store& store_;
    const Clock& clock_;
    HashCost hashCost_;
    Throttle throttle_;
};

// Wall-clock milliseconds as "YYYY-MM-DD HH:MM:SS" in UTC, the form discount dates are kept in.
std::string utcDateTime(std::int64_t ms);

}  // namespace stallora::server
