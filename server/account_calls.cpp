// The account and profile calls: registration (which doubles as sign-in for a known e-mail
// address), login, profile fetch, backup and the one-time bonus.
#include "platform/services/facebook_token.h"
#include "server/api_call.h"
#include "server/json_text.h"
#include "server/profile_fields.h"
#include "server/store.h"

namespace stallora::server {

namespace {

constexpr std::size_t kUserIdBytes = 16;   // 128 random bits: a user id cannot be guessed
constexpr std::size_t kTokenBytes = 32;

// A registration that made the account answers "done+ " before the user id, a sign-in to a known
// one "done: ": the game lets a new account take the phone's progress, and restores a known one.
ApiReply createdReply(const std::string& userId) { return textReply(200, "done+ " + userId); }

using ThrottleKeys = std::vector<std::pair<ThrottleScope, std::string>>;

// A JSON list of the profile given, or an empty one: what both profile reads answer.
ApiReply profileList(const std::optional<Profile>& profile) {
    ApiReply reply;
    reply.contentType = "application/json";
    reply.body.reserve(1024);
    reply.body += '[';
    if (profile) appendJsonObject(reply.body, *profile);
    reply.body += ']';
    return reply;
}

// The three whole numbers a backup may carry; a malformed one, or one outside what the game can
// reach, refuses the whole request.
ProfileUpdate readNumbers(const Api::Call& call) {
    ProfileUpdate update;
    update.totalScore = call.numberWithin("totalScore", -kMaxTotalScore, kMaxTotalScore);
    update.points = call.numberWithin("points", 0, kMaxCredits);
    update.highScore = call.numberWithin("highScore", 0, kMaxLevelScore);
    return update;
}

}  // namespace

void Api::login(const CallPtr& call) {
    const std::string& address = call->request.remoteAddr;
    auto userId = call->text("login");
    if (!userId) throw Refusal{400, "missing login"};
    auto banned = userId->empty() ? std::nullopt : store_.accountBanned(*userId);
    if (banned && *banned) throw Refusal{403, "this account is banned"};
    // Unknown user ids count against their address; a known one (128 random bits: its owner)
    // logs in whatever others behind the same address have guessed, at a bounded rate.
    if (!banned) {
        return takeAttempts(call, {{ThrottleScope::AddressFailures, address}},
                            [] { throw Refusal{401, "unknown user id"}; });
    }
    call->account = *userId;  // a known account: the log names it (by its tag)
    takeAttempts(call, {{ThrottleScope::AddressLogins, address}}, [this, call, userId = *userId] {
        std::string token = randomHex(kTokenBytes);
        std::int64_t now = clock_.nowMs();
        store_.createSession(tokenDigest(token), userId, now + config_.tokenLifetimeMs, now,
                             [call, token](std::exception_ptr error, bool) {
                                 call->afterWrite(error, [&] { call->answer(jsonReply(200, {{"auth_token", token}})); });
                             });
    });
}

namespace {
// A login name with an at sign is an e-mail address, opened by its password; any other name is
// a Facebook player's, opened by an access token for it. Either way a name is taken only by
// whoever can open it, so registering a name first takes nothing from its owner.
bool looksLikeEmail(const std::string& name) { return name.find('@') != std::string::npos; }
}  // namespace

bool Api::facebookTokenFor(const Call& call, const std::string& name) const {
    auto accessToken = call.nonEmptyText("access_token");
    return accessToken && !config_.facebookTokenKey.empty() &&
           platform::services::facebookTokenValid(config_.facebookTokenKey, *accessToken, name, clock_.nowMs() / 1000);
}

void Api::registerUser(const CallPtr& call) {
    auto email = call->nonEmptyText("email");
    // The name as typed is kept for display; it is counted and compared by its key.
    const std::string key = email ? loginKey(*email) : std::string();
    const std::string& address = call->request.remoteAddr;
    ThrottleKeys keys = {{ThrottleScope::AddressFailures, address}};
    if (email) keys.emplace_back(ThrottleScope::AccountAddressFailures, accountAddressKey(key, address));
    checkThrottles(keys);
    if (email) {
        if (auto known = store_.findByEmail(*email)) {
            if (known->banned) throw Refusal{403, "this account is banned"};
            return signIn(call, *email, known->userId, known->passwordHash);
        }
        if (key.empty()) throw Refusal{400, "a name of spaces alone is no name"};
        const bool password = call->nonEmptyText("password").has_value();
        if (!password && looksLikeEmail(*email)) throw Refusal{400, "an e-mail address needs a password"};
        if (password && !looksLikeEmail(*email)) {
            throw Refusal{400, "a name without an at sign is a Facebook name: it registers with its access token"};
        }
        if (!password && !facebookTokenFor(*call, *email)) {
            return countAttempts(call, keys, [] {
                throw Refusal{403, "a Facebook name registers with an access token Facebook signed for it"};
            });
        }
    }
    checkThrottles({{ThrottleScope::AddressRegistrations, address}});
    createAccount(call);
}

// A known name opens its account with its password, or, for a name registered without one (a
// Facebook player), with an access token that Facebook signed for that name.
void Api::signIn(const CallPtr& call, const std::string& email, const std::string& userId,
                 const std::optional<std::string>& passwordHash) {
    auto password = call->nonEmptyText("password");
    const std::string& address = call->request.remoteAddr;
    const std::string pair = accountAddressKey(loginKey(email), address);
    // Taken before the hash, so that requests at once get no more than the limits.
    ThrottleKeys attemptKeys = {{ThrottleScope::AccountAddressFailures, pair}, {ThrottleScope::AddressFailures, address}};
    auto succeed = [this, call, pair, userId] {
        if (!store_.throttleCount(ThrottleScope::AccountAddressFailures, pair)) {
            return call->answer(doneReply(userId));
        }
        // Only this account and address's count is cleared: the address keeps its own, and the
        // account its failures from elsewhere.
        store_.clearAttempts(ThrottleScope::AccountAddressFailures, pair,
                             [call, userId](std::exception_ptr error, bool) {
                                 call->afterWrite(error, [&] { call->answer(doneReply(userId)); });
                             });
    };
    // A right password gives the address its attempt back; a wrong one stays counted, and counts
    // against the account too.
    auto succeedWithPassword = [this, call, address, succeed] {
        store_.returnAttempt(ThrottleScope::AddressFailures, address,
                             [call, succeed](std::exception_ptr error, bool) { call->afterWrite(error, succeed); });
    };
    auto failAccount = [this, call, account = loginKey(email)](Refusal refusal) {
        countAttempts(call, {{ThrottleScope::AccountFailures, account}}, [refusal] { throw refusal; });
    };
    auto refuse = [this, call, attemptKeys, account = loginKey(email)](Refusal refusal) {
        ThrottleKeys keys = attemptKeys;
        keys.emplace_back(ThrottleScope::AccountFailures, account);
        countAttempts(call, keys, [refusal] { throw refusal; });
    };
    if (!passwordHash) {
        if (password) return refuse(erroRefusal(403, "wrong password for this e-mail address"));
        if (facebookTokenFor(*call, email)) return succeed();
        return refuse({403, "this name signs in through Facebook; the access token does not check out"});
    }
    if (!password) return refuse(erroRefusal(403, "wrong password for this e-mail address"));
    takeAttempts(call, attemptKeys, [this, call, email, pair, hash = *passwordHash, password = *password,
                                     succeedWithPassword, failAccount] {
        // Past the account's own limit, only an address that has not failed on it may try.
        const auto& rule = config_.throttle.accountFailures;
        if (auto wait = throttleWaitMs(rule, store_.throttleCount(ThrottleScope::AccountFailures, loginKey(email)),
                                       clock_.nowMs())) {
            auto mine = store_.throttleCount(ThrottleScope::AccountAddressFailures, pair);
            if (mine && mine->count > 1) throw tooManyAttempts(*wait);
        }
        this->hash(call, [call, hash, password, succeedWithPassword, failAccount] {
            if (!verifyPassword(hash, password)) return failAccount(erroRefusal(403, "wrong password for this e-mail address"));
            succeedWithPassword();
        });
    });
}

void Api::createAccount(const CallPtr& call) {
    auto email = call->nonEmptyText("email");
    auto password = call->nonEmptyText("password");
    auto account = std::make_shared<NewAccount>();
    account->userId = randomHex(kUserIdBytes);
    account->email = email;
    account->username = call->text("username").value_or("");
    account->fbusername = call->text("fbusername").value_or("");
    auto store = [this, call, account] {
        store_.createAccount(*account, clock_.nowMs(), [this, call, account](std::exception_ptr error, bool created) {
            call->afterWrite(error, [&] {
                if (created) return call->answer(createdReply(account->userId));
                // A registration racing ours (on this replica or another) took the address
                // first: ours becomes a sign-in to the account it made.
                auto known = account->email ? store_.findByEmail(*account->email) : std::nullopt;
                if (!known) throw Refusal{409, "this name is being registered, try again"};
                signIn(call, *account->email, known->userId, known->passwordHash);
            });
        });
    };
    // The address's registration is counted before anything is made, so a burst of them at once
    // makes no more accounts than the limit.
    takeAttempts(call, {{ThrottleScope::AddressRegistrations, call->request.remoteAddr}},
                 [this, call, email, password, account, store] {
                     if (email && password) {
                         return hash(call, [this, account, password = *password, store] {
                             account->passwordHash = hashPassword(password, hashCost_);
                             store();
                         });
                     }
                     store();
                 });
}

void Api::getProfile(const CallPtr& call) {
    std::string userId = call->requiredText("userId");
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    if (*account != userId) throw Refusal{403, "this session belongs to another account"};
    auto profile = store_.profile(userId);
    if (!profile) throw Refusal{404, "no such account"};
    call->answer(profileList(profile));
}

void Api::getAllProfiles(const CallPtr& call) {
    // Other players' profiles hold their e-mail addresses: a session sees its own only.
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    call->answer(profileList(store_.profile(*account)));
}

namespace {

// The completion of a profile write: "done" when the account was there.
WriteDone<bool> profileSaved(const Api::CallPtr& call) {
    return [call](std::exception_ptr error, bool found) {
        call->afterWrite(error, [&] {
            if (!found) throw Refusal{404, "no such account"};
            call->answer(doneReply("profile saved"));
        });
    };
}

}  // namespace

void Api::updateProfile(const CallPtr& call) {
    ProfileUpdate update = readNumbers(*call);
    // An empty Facebook name means "none on this phone", never "forget the one stored".
    update.fbusername = call->nonEmptyText("fbusername");
    for (auto flag : kProfileFlags) {
        auto value = call->text(flag);
        if (!value) continue;
        if (*value != "0" && *value != "1") throw Refusal{400, std::string(flag) + " must be 0 or 1"};
        update.flags.emplace_back(std::string(flag), *value == "1" ? 1 : 0);
    }
    // The e-mail address and password travel with every backup, but the login of an account
    // is fixed at registration; a session token must not be enough to change it.
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    store_.updateProfile(*account, update, clock_.nowMs(), profileSaved(call));
}

void Api::updateProfileFix(const CallPtr& call) {
    ProfileUpdate update = readNumbers(*call);
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    store_.updateProfile(*account, update, clock_.nowMs(), profileSaved(call));
}

void Api::updateBonusProfile(const CallPtr& call) {
    std::int64_t points = call->requiredNumber("points");
    if (points < 0 || points > kMaxCredits) {
        throw Refusal{400, "points must be from 0 to " + std::to_string(kMaxCredits)};
    }
    auto account = sessionAccount(*call);
    if (!account) throw Refusal{403, "not logged in"};
    store_.grantBonus(*account, points, clock_.nowMs(), [call](std::exception_ptr error, bool granted) {
        call->afterWrite(error, [&] {
            // The one refusal the game reads as "already granted".
            if (!granted) throw erroRefusal(409, "the bonus was already granted to this account");
            call->answer(doneReply("bonus granted"));
        });
    });
}

}  // namespace stallora::server
