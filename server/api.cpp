/*
 * Takes the game's HTTP requests from path to reply. handle() checks the service keys, the script
 * name and the parameters, finds the route by script and mode, and calls its handler with a shared
 * Call that carries the request through every later step. Handlers read parameters through the
 * Call, refuse by throwing a Refusal, and may finish after handle() has returned, from a store
 * callback or a hashing thread. Whatever the way, the reply goes out through Call::answer(), which
 * lets one reply through per call. The throttle functions and hash() are the asynchronous steps
 * that handlers can chain.
 */
#include "server/api.h"

#include <algorithm>
#include <ctime>
#include <future>
#include <iostream>
#include <set>

#include "server/api_call.h"
#include "server/console.h"
#include "server/profile_fields.h"
#include "server/store.h"

namespace stallora::server {

namespace {

// What follows this prefix is the script name that handle() compares with the routes, such as
// "get.php" in "/g/get.php".
constexpr std::string_view kBasePath = "/g/";

// A flag added to kProfileFlags is accepted by updateProfile through this list, with no change to
// the route table.
std::vector<std::string> backupParams() {
    std::vector<std::string> names = {"auth_token", "fbusername", "password", "email",
                                      "highScore",  "points",     "totalScore"};
    for (auto flag : kProfileFlags) names.emplace_back(flag);
    return names;
}

bool isNameParam(std::string_view key) {
    return std::find(kNameParams.begin(), kNameParams.end(), key) != kNameParams.end();
}

// A parameter's size, counted in characters for names (a Chinese name of 40 characters is 120
// bytes) and in bytes for everything else.
std::optional<Refusal> checkParam(const std::string& key, const std::string& value) {
    // The encoding is checked first because the character count and the test for showable names
    // below work on UTF-8 text.
    if (!isValidUtf8(key) || !isValidUtf8(value)) return Refusal{400, "parameters must be UTF-8 text"};
    if (key.size() > kMaxTextBytes) return Refusal{400, "a parameter name is longer than 100 bytes"};
    // Names leave this function before the byte limit below: 100 characters of three bytes each
    // are 300 bytes and still pass.
    if (isNameParam(key)) {
        if (characterCount(value) > kMaxNameCharacters) {
            return Refusal{400, key + " is longer than 100 characters"};
        }
        if (!isShowableName(value)) {
            return Refusal{400, key + " holds control, invisible or line-breaking characters, a stack of marks, or nothing that shows"};
        }
        return std::nullopt;
    }
    std::size_t limit = key == "access_token" ? kMaxAccessTokenBytes : kMaxTextBytes;
    if (value.size() > limit) return Refusal{400, "a parameter is longer than " + std::to_string(limit) + " bytes"};
    return std::nullopt;
}

}  // namespace

// The flag set to true makes refuse() write "erro: " instead of "fail: " in a text reply; the 0
// means no Retry-After header.
Refusal erroRefusal(int status, std::string reason) { return {status, std::move(reason), true, 0}; }

Refusal tooManyAttempts(std::int64_t waitMs) {
    // Rounds up, so that a client that waits as told does not come back too early: 1 ms and 1000
    // ms give 1 s, 1001 ms gives 2 s.
    int seconds = static_cast<int>((waitMs + 999) / 1000);
    return {429, "too many attempts, try again in " + std::to_string(seconds) + " s", false, seconds};
}

// The pointer leads into params and holds as long as they are unchanged. Null means the parameter
// is absent; one given without a value yields an empty string. The first match is the only one, as
// handle() refuses a parameter given twice.
const std::string* Api::Call::find(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::optional<std::string> Api::Call::text(std::string_view name) const {
    const std::string* value = find(name);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string Api::Call::requiredText(std::string_view name) const {
    const std::string* value = find(name);
    if (!value || value->empty()) throw Refusal{400, "missing " + std::string(name)};
    return *value;
}

std::optional<std::string> Api::Call::nonEmptyText(std::string_view name) const {
    const std::string* value = find(name);
    if (!value || value->empty()) return std::nullopt;
    return *value;
}

// Absent and malformed are kept apart: a missing parameter gives nothing and leaves the decision
// to the caller, while text that is no whole number is refused at once.
std::optional<std::int64_t> Api::Call::number(std::string_view name) const {
    const std::string* value = find(name);
    if (!value) return std::nullopt;
    auto parsed = parseWholeNumber(*value);
    if (!parsed) throw Refusal{400, std::string(name) + " is not a whole number"};
    return parsed;
}

std::int64_t Api::Call::requiredNumber(std::string_view name) const {
    auto value = number(name);
    if (!value) throw Refusal{400, "missing " + std::string(name)};
    return *value;
}

std::optional<std::int64_t> Api::Call::numberWithin(std::string_view name, std::int64_t min,
                                                    std::int64_t max) const {
    auto value = number(name);
    // Both bounds are allowed values. A missing number passes through as nothing; only
    // requiredNumber() insists on one.
    if (value && (*value < min || *value > max)) {
        throw Refusal{400, std::string(name) + " must be from " + std::to_string(min) + " to " +
                               std::to_string(max)};
    }
    return value;
}

void Api::Call::answer(ApiReply reply) {
    // The atomic exchange lets the first answer win and drops later ones, so done runs at most
    // once even if two threads try to answer.
    if (answered_.exchange(true)) return;
    reply.mode = mode;
    // A handler may name the account in its reply; otherwise the one that sessionAccount() noted
    // on the call is used.
    if (reply.account.empty()) reply.account = account;
    done(std::move(reply));
}

void Api::Call::refuse(const Refusal& refusal) {
    // A login is refused in JSON, as {"errors":["missing login"]}, the other modes in plain text,
    // as "fail: missing mode".
    ApiReply reply = asJson ? jsonReply(refusal.status, {{"errors", {refusal.reason}}})
                            : textReply(refusal.status, (refusal.erro ? "erro: " : "fail: ") + refusal.reason);
    reply.reason = refusal.reason;
    if (refusal.retryAfterSeconds > 0) {
        reply.headers.emplace_back("Retry-After", std::to_string(refusal.retryAfterSeconds));
    }
    answer(std::move(reply));
}

// The details go to the log alone and the client sees just "internal error". The dash stands in
// for the mode when the failure came before handle() had found the route.
void Api::Call::failed(const char* what) {
    // The store's transaction has rolled back; the data stay as they were.
    errorLine(std::string("internal error in ") + (mode.empty() ? "-" : mode) + ": " + what);
    refuse({500, "internal error"});
}

ApiReply textReply(int status, std::string body) {
    ApiReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ApiReply jsonReply(int status, const nlohmann::ordered_json& body) {
    ApiReply reply;
    reply.status = status;
    // The arguments ask for no indentation and for UTF-8 left unescaped. The replace handler puts
    // U+FFFD in place of invalid bytes, where the default handler would throw and cost the client
    // its reply.
    reply.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    reply.contentType = "application/json";
    return reply;
}

ApiReply doneReply(const std::string& detail) { return textReply(200, "done: " + detail); }

std::string utcDateTime(std::int64_t ms) {
    // Milliseconds are cut off: 1999 gives 1970-01-01 00:00:01. The text has the same layout as
    // the times parseDiscountTime() produces, so the two can be compared as strings.
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

Api::Api(const ServiceConfig& config, Store& store, const Clock& clock, HashCost hashCost)
    : config_(config), store_(store), clock_(clock), hashCost_(hashCost),
      hashes_(config.hashThreads, config.hashQueue),
      keysHeader_(basicAuthHeader(config.accessKey, config.secretKey)) {}

Api::~Api() = default;

// Each mode with its script, its method and the parameters it accepts besides "mode"; anything
// else is refused, so a misspelt field never vanishes silently.
const std::vector<Api::Route>& Api::routes() {
    // Built once, on first use, and then shared by all calls, so handle() can keep a pointer to a
    // row. Each pair of script and mode occurs once.
    static const std::vector<Route> table = {
        {"get.php", "login", "POST", &Api::login, {"login"}},
        {"get.php", "getProfile", "GET", &Api::getProfile, {"auth_token", "userId"}},
        {"get.php", "getAllProfiles", "GET", &Api::getAllProfiles, {"auth_token"}},
        {"get.php", "leaderboards", "GET", &Api::leaderboards, {"auth_token"}},
        {"get_v2.php", "discount", "GET", &Api::discount, {"auth_token"}},
        {"set.php", "submitHighScore", "POST", &Api::submitHighScore,
         {"leaderboardID", "auth_token", "value", "username"}},
        {"set.php", "updateProfileFix", "PUT", &Api::updateProfileFix,
         {"auth_token", "highScore", "points", "totalScore"}},
        {"set_v3.php", "registerUser", "POST", &Api::registerUser,
         {"username", "first_name", "last_name", "email", "fbusername", "password", "access_token"}},
        {"set_v3.php", "updateBonusProfile", "PUT", &Api::updateBonusProfile,
         {"auth_token", "points"}},
        {"set_v4.php", "updateProfile", "PUT", &Api::updateProfile, backupParams()},
    };
    return table;
}

bool Api::keysMatch(const std::string& authorization) const {
    // The header as the game writes it for the right keys: one digest tells. Any other spelling
    // of the keys (such as "basic") is decoded and compared key by key.
    if (keysHeader_.matches(authorization)) return true;
    auto keys = parseBasicAuth(authorization);
    if (!keys) return false;
    // Both halves are always compared, so the time taken tells nothing about which was wrong.
    bool access = sameSecret(keys->first, config_.accessKey);
    // Computed before the && on purpose: written inside it, this comparison would be skipped
    // whenever the access key is wrong.
    bool secret = sameSecret(keys->second, config_.secretKey);
    return access && secret;
}

// Looks the session up by the token's digest, not by the token itself. A missing, empty or unknown
// token gives nothing, and the handler decides how to refuse. On success the account is also noted
// on the call, from where answer() copies it into the reply.
std::optional<std::string> Api::sessionAccount(const Call& call) {
    auto token = call.nonEmptyText("auth_token");
    if (!token) return std::nullopt;
    auto userId = store_.sessionUser(tokenDigest(*token), clock_.nowMs());
    if (userId) call.account = *userId;
    return userId;
}

// Only reads the counters. All keys are looked at before refusing, so the client hears the longest
// wait: with 2000 ms and 61500 ms left it is told 62 s.
void Api::checkThrottles(const std::vector<std::pair<ThrottleScope, std::string>>& keys) {
    std::int64_t now = clock_.nowMs();
    std::int64_t longest = 0;
    for (const auto& [scope, key] : keys) {
        auto wait = throttleWaitMs(ruleFor(config_.throttle, scope), store_.throttleCount(scope, key), now);
        if (wait) longest = std::max(longest, *wait);
    }
    if (longest > 0) throw tooManyAttempts(longest);
}

// Works through the keys one write at a time, starting from the back: each callback calls this
// function again with the keys that remain, and then runs once none are left. It counts without
// refusing; the limit is enforced by checkThrottles() or takeAttempts().
void Api::countAttempts(const CallPtr& call, std::vector<std::pair<ThrottleScope, std::string>> keys,
                        std::function<void()> then) {
    if (keys.empty()) return call->step(then);
    // The pair is copied, not referenced, because pop_back() destroys the original before the
    // store call uses it.
    auto [scope, key] = keys.back();
    keys.pop_back();
    store_.countAttempt(scope, key, ruleFor(config_.throttle, scope).windowMs, clock_.nowMs(),
                        [this, call, keys = std::move(keys), then](std::exception_ptr error, bool) mutable {
                            call->afterWrite(error, [&] { countAttempts(call, std::move(keys), then); });
                        });
}

// Unlike countAttempts(), the store counts and checks each key in a single call, from the front.
// The first key with a wait ends the chain: if the second of three is full, the first stays
// counted and the third is untouched, so the order of the keys matters.
void Api::takeAttempts(const CallPtr& call, std::vector<std::pair<ThrottleScope, std::string>> keys,
                       std::function<void()> then) {
    if (keys.empty()) return call->step(then);
    auto [scope, key] = keys.front();
    keys.erase(keys.begin());
    // A wait of 0 is raised to 1 ms, which tooManyAttempts() rounds up to 1 s, so the refusal
    // still carries a Retry-After header.
    store_.takeAttempt(scope, key, ruleFor(config_.throttle, scope), clock_.nowMs(),
                       [this, call, keys = std::move(keys), then](std::exception_ptr error,
                                                                  std::optional<std::int64_t> wait) mutable {
                           call->afterWrite(error, [&] {
                               if (wait) throw tooManyAttempts(std::max<std::int64_t>(*wait, 1));
                               takeAttempts(call, std::move(keys), then);
                           });
                       });
}

void Api::hash(const CallPtr& call, std::function<void()> work) {
    // The work runs later on a hashing thread, and the captured call keeps the request alive until
    // then. If the pool does not take the job, the client gets a 503 with Retry-After 1 instead of
    // waiting.
    if (!hashes_.submit([call, work = std::move(work)] { call->step(work); })) {
        throw Refusal{503, "busy, try again shortly", false, 1};
    }
}

void Api::handle(ApiRequest request, ApiDone done) {
    auto call = std::make_shared<Call>();
    call->request = std::move(request);
    call->done = std::move(done);
    // The lambda captures by reference, which rests on step() running it before handle() returns.
    // Work that outlives this function has to hold its own copy of the shared call, as the
    // throttle callbacks do.
    call->step([&] {
        std::string_view path = call->request.path;
        if (path.substr(0, kBasePath.size()) != kBasePath) throw Refusal{404, "unknown path"};
        // Nothing is read, let alone written, before the service keys are checked.
        if (!keysMatch(call->request.authorization)) throw Refusal{401, "wrong or missing service keys"};
        std::string_view file = path.substr(kBasePath.size());
        bool knownFile = false;
        // An unknown script is a 404 even without parameters; a known script with the wrong mode
        // gets a 400 further down.
        for (const Route& route : routes()) knownFile = knownFile || file == route.file;
        if (!knownFile) throw Refusal{404, "unknown path"};

        // Query and body end up in one list, so a parameter that stands in both counts as given
        // twice.
        auto params = parseForm(call->request.query);
        if (!params) throw Refusal{400, "malformed parameters"};
        if (!call->request.body.empty()) {
            // Tests the beginning only, so "application/x-www-form-urlencoded; charset=UTF-8"
            // passes. An empty body needs no content type.
            if (call->request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
                throw Refusal{415, "the body must be form-encoded"};
            }
            auto bodyParams = parseForm(call->request.body);
            if (!bodyParams) throw Refusal{400, "malformed parameters"};
            params->insert(params->end(), bodyParams->begin(), bodyParams->end());
        }
        call->params = std::move(*params);
        // The views point into the keys of call->params, so this must come after the move above.
        std::set<std::string_view> seen;
        for (const auto& [key, value] : call->params) {
            if (auto refusal = checkParam(key, value)) throw *refusal;
            if (!seen.insert(key).second) throw Refusal{400, "a parameter is given twice"};
        }

        const std::string* mode = call->find("mode");
        if (!mode) throw Refusal{400, "missing mode"};
        const Route* route = nullptr;
        for (const Route& candidate : routes()) {
            if (file == candidate.file && *mode == candidate.mode) route = &candidate;
        }
        if (!route) throw Refusal{400, "unknown mode"};
        // Set before the method check, so that a login sent with the wrong method is already
        // refused in JSON. The name comes from the route table, not from the request.
        call->mode = route->mode;
        call->asJson = call->mode == "login";
        if (call->request.method != route->method) {
            throw Refusal{405, call->mode + " needs " + route->method};
        }
        const auto& allowed = route->params;
        // "mode" is in no route's list and is let through by name.
        for (const auto& [key, value] : call->params) {
            if (key != "mode" && std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                // Only a plain name is echoed, so the answer stays short and clean.
                throw Refusal{400, isWord(key, 32, isNameChar) ? "unknown parameter " + key
                                                               : "unknown parameter"};
            }
        }
        (this->*(route->handler))(call);
    });
}

ApiReply Api::handleNow(const ApiRequest& request) {
    // The promise lives on this stack frame, and waiting on its future keeps it there until the
    // reply has arrived. answer() makes sure set_value() runs once; a second call would throw. Do
    // not call this from a thread that the reply itself depends on, as it would wait for itself.
    std::promise<ApiReply> reply;
    handle(request, [&reply](ApiReply r) { reply.set_value(std::move(r)); });
    return reply.get_future().get();
}

}  // namespace stallora::server
