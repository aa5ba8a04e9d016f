// The account and profile calls: registration (which doubles as sign-in for a known e-mail
// address), login, profile fetch, backup and the one-time bonus.
#include "server/api_call.h"
#include "server/profile_fields.h"
#include "server/store.h"

namespace stallora::server {

namespace {

constexpr std::size_t kUserIdBytes = 16;   // 128 random bits: a user id cannot be guessed
constexpr std::size_t kTokenBytes = 32;

Refusal tooManyAttempts(std::int64_t waitMs) {
    return {429, "too many attempts, try again in " + std::to_string((waitMs + 999) / 1000) + " s"};
}

nlohmann::ordered_json profileJson(const Profile& profile) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : profile) object[name] = value;
    return object;
}

// The three whole numbers a backup may carry; a malformed one refuses the whole request.
ProfileUpdate readNumbers(const Api::Call& call) {
    ProfileUpdate update;
    update.totalScore = call.number("totalScore");
    update.points = call.number("points");
    update.highScore = call.number("highScore");
    return update;
}

}  // namespace

ApiReply Api::login(Call& call) {
    const std::string& address = call.request.remoteAddr;
    if (auto wait = throttle_.lockedForMs(address)) throw tooManyAttempts(*wait);
    auto userId = call.text("login");
    if (!userId) throw Refusal{400, "missing login"};
    if (userId->empty() || !store_.accountExists(*userId)) {
        throttle_.recordFailure(address);
        throw Refusal{401, "unknown user id"};
    }
    std::string token = randomHex(kTokenBytes);
    std::int64_t now = clock_.nowMs();
    store_.createSession(tokenDigest(token), *userId, now + config_.tokenLifetimeMs, now);
    throttle_.recordSuccess(address);
    return jsonReply(200, {{"auth_token", token}});
}

ApiReply Api::registerUser(Call& call) {
    auto email = call.nonEmptyText("email");
    auto password = call.nonEmptyText("password");
    std::string username = call.text("username").value_or("");
    std::string fbusername = call.text("fbusername").value_or("");
    const std::string& address = call.request.remoteAddr;
    if (auto wait = throttle_.lockedForMs(address)) throw tooManyAttempts(*wait);

    // Twice at most: a registration racing ours for the same address makes it a known one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (email) {
            if (auto known = store_.findByEmail(*email)) {
                // A known name opens its account only with its password; an account made
                // without one (a Facebook name) can never be claimed this way.
                if (!known->passwordHash) {
                    throttle_.recordFailure(address);
                    throw Refusal{403, "this name is already registered"};
                }
                if (!password || !verifyPassword(*known->passwordHash, *password)) {
                    throttle_.recordFailure(address);
                    throw Refusal{403, "wrong password for this e-mail address"};
                }
                throttle_.recordSuccess(address);
                return doneReply(known->userId);
            }
        }
        NewAccount account;
        account.userId = randomHex(kUserIdBytes);
        account.email = email;
        if (email && password) account.passwordHash = hashPassword(*password, hashCost_);
        account.username = username;
        account.fbusername = fbusername;
        if (store_.createAccount(account, clock_.nowMs())) return doneReply(account.userId);
    }
    throw Refusal{409, "this name is being registered, try again"};
}

ApiReply Api::getProfile(Call& call) {
    std::string userId = call.requiredText("userId");
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    if (*account != userId) throw Refusal{403, "this session belongs to another account"};
    auto profile = store_.profile(userId);
    if (!profile) throw Refusal{404, "no such account"};
    return jsonReply(200, nlohmann::ordered_json::array({profileJson(*profile)}));
}

ApiReply Api::getAllProfiles(Call& call) {
    // Other players' profiles hold their e-mail addresses: a session sees its own only.
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    auto profile = store_.profile(*account);
    auto list = nlohmann::ordered_json::array();
    if (profile) list.push_back(profileJson(*profile));
    return jsonReply(200, list);
}

ApiReply Api::updateProfile(Call& call) {
    ProfileUpdate update = readNumbers(call);
    // An empty Facebook name means "none on this phone", never "forget the one stored".
    update.fbusername = call.nonEmptyText("fbusername");
    for (auto flag : kProfileFlags) {
        auto value = call.text(flag);
        if (!value) continue;
        if (*value != "0" && *value != "1") throw Refusal{400, std::string(flag) + " must be 0 or 1"};
        update.flags.emplace_back(std::string(flag), *value == "1" ? 1 : 0);
    }
    // The e-mail address and password travel with every backup, but the login of an account
    // is fixed at registration; a session token must not be enough to change it.
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    if (!store_.updateProfile(*account, update, clock_.nowMs())) {
        throw Refusal{404, "no such account"};
    }
    return doneReply("profile saved");
}

ApiReply Api::updateProfileFix(Call& call) {
    ProfileUpdate update = readNumbers(call);
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    if (!store_.updateProfile(*account, update, clock_.nowMs())) {
        throw Refusal{404, "no such account"};
    }
    return doneReply("profile saved");
}

ApiReply Api::updateBonusProfile(Call& call) {
    std::int64_t points = call.requiredNumber("points");
    if (points < 0) throw Refusal{400, "points must not be negative"};
    auto account = sessionAccount(call);
    if (!account) throw Refusal{403, "not logged in"};
    if (!store_.grantBonus(*account, points, clock_.nowMs())) {
        throw Refusal{409, "the bonus was already granted to this account"};
    }
    return doneReply("bonus granted");
}

}  // namespace stallora::server
