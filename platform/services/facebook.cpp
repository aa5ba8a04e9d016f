/*
 * Plays login, logout and two Graph paths locally and turns their outcomes into events for the
 * listener given to login. A login sets pending_ and raises session_; a queued script answer, the
 * dialog or a later answerLogin then ends it in finishLogin. A successful one goes on through
 * deliverLogin, which may first fetch a token over HTTP. Events leave through deliver, which posts
 * them to the runtime's timers, so the listener runs after the call that caused them. Callbacks
 * that come back late compare their captured session with session_ and check pending_ or loggedIn_
 * before they act.
 */
#include "platform/services/facebook.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/services/facebook_dialog.h"
#include "platform/services/facebook_token.h"
#include "platform/services/service_forms.h"
#include "platform/storage/documents.h"

namespace stallora::platform::services {

namespace {
constexpr const char* kPublish = "publish_actions";

// The handle lives outside the Facebook object, so replacing the object in reset does not touch
// it; reset has to close the dialog itself.
Handle<Group>& dialog() {
    static Handle<Group> open;
    return open;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ",") + w;
    return out;
}

// Names typed into the sign-in dialog may hold any bytes: what is not UTF-8 becomes U+FFFD.
std::string textOf(const nlohmann::json& value) {
    // The -1 keeps the JSON on one line, which the posts file needs to hold one post per line. The
    // default error handler would throw on bad UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A form field's value: letters and digits as they are, every other byte as %XX.
std::string formValue(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing zero: a space becomes %20,
            // and the two UTF-8 bytes of é become %C3%A9.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// The fields a post keeps: text values as they are, anything else as its JSON text.
nlohmann::json postFields(const nlohmann::json& params) {
    nlohmann::json out = nlohmann::json::object();
    // An array, a text or null has no field names, so the post gets an empty object.
    if (!params.is_object()) return out;
    for (auto it = params.begin(); it != params.end(); ++it) out[it.key()] = it.value();
    return out;
}
}  // namespace

FacebookUser Facebook::scriptedUser() { return {"100000000000001", "Scripted Player", "scripted.player"}; }

// A form set by hand wins. Otherwise the current run decides at each call, and with no runtime the
// answer is Scripted.
FacebookForm Facebook::form() const {
    if (formSet_) return form_;
    Runtime* rt = Runtime::current();
    return rt && rt->hasWindow() ? FacebookForm::Desktop : FacebookForm::Scripted;
}

// Listener and owner are copied when the event is posted, so a login that replaces them meanwhile
// does not redirect it. Whether the owner is alive is checked only on arrival. Without a runtime
// the event is dropped.
void Facebook::deliver(FacebookEvent event) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    // Answers come from the loop, as the network's would; a listener whose screen has gone
    // hears nothing.
    rt->timers.start(0, [listener = listener_, owner = listenerOwner_, event](const TimerEvent&) {
        if (!listener || !ownerAlive(owner)) return;
        OwnerScope scope(owner);
        listener(event);
    }, 1, kNoOwner);
}

void Facebook::login(const std::string& appId, FacebookListener listener, std::vector<std::string> permissions) {
    calls_.push_back("login " + appId + (permissions.empty() ? "" : " " + joined(permissions)));
    // The old dialog goes first, and the higher session_ below makes callbacks of the previous
    // login fail their check.
    closeDialog();
    appId_ = appId;
    permissions_ = std::move(permissions);
    listener_ = std::move(listener);
    listenerOwner_ = currentOwner();
    pending_ = true;
    ++session_;
    if (!waitingAnswers_.empty()) {
        // One queued answer serves one login, oldest first. The listener is already stored at this
        // point, so the event reaches the new one.
        LoginAnswer answer = waitingAnswers_.front();
        waitingAnswers_.erase(waitingAnswers_.begin());
        finishLogin(answer, scriptedUser());
        return;
    }
    if (form() == FacebookForm::Desktop) openDialog();
    else sayWaitingForScript("facebook", "the login", "login", "cancel, error", "the sign-in dialog");
}

void Facebook::openDialog() {
    // Captured by value: if another login has started, or the script has answered, by the time the
    // dialog reports, the callback finds a different session or pending_ false and does nothing.
    // An empty user means Cancel.
    std::uint64_t session = session_;
    dialog() = openFacebookDialog(lastUser_, permissions_, [this, session](std::optional<FacebookUser> user) {
        if (session != session_ || !pending_) return;
        finishLogin(user ? LoginAnswer::Login : LoginAnswer::Cancel, user.value_or(FacebookUser{}));
    });
}

void Facebook::closeDialog() { remove(Handle<Node>(dialog())); }

void Facebook::answerLogin(LoginAnswer answer, const FacebookUser& user) {
    if (!pending_) {
        waitingAnswers_.push_back(answer);
        return;
    }
    // Removing the dialog this way does not call its callback, so the login is finished once, by
    // the line below.
    closeDialog();
    finishLogin(answer, user);
}

void Facebook::finishLogin(LoginAnswer answer, const FacebookUser& user) {
    pending_ = false;
    FacebookEvent event{.type = "session"};
    switch (answer) {
        case LoginAnswer::Login:
            loggedIn_ = true;
            user_ = user;
            lastUser_ = user;
            // Permissions count as granted only on success; request checks this copy, because
            // permissions_ already holds the wishes of a login still in progress.
            grantedPermissions_ = permissions_;
            consoleLine("Facebook: logged in as " + user.username);
            deliverLogin(user);
            return;
        case LoginAnswer::Cancel: event.phase = "loginCancelled"; break;
        case LoginAnswer::Error: event.phase = "loginFailed"; break;
    }
    deliver(event);
}

// A login still in progress is dropped without an event; the logout event comes only if someone
// was logged in. Clearing pending_ and loggedIn_ is also what silences a late dialog or token
// answer, as session_ stays the same here.
void Facebook::logout() {
    calls_.push_back("logout");
    closeDialog();
    pending_ = false;
    bool was = loggedIn_;
    loggedIn_ = false;
    grantedPermissions_.clear();
    if (was) deliver({.type = "session", .phase = "logout"});
}

void Facebook::request(const std::string& path, const std::string& method, const nlohmann::json& params) {
    calls_.push_back("request " + method + " " + path);
    FacebookEvent event{.type = "request"};
    if (!loggedIn_) {
        event.isError = true;
        event.response = "not logged in";
    } else if (path == "me" && method == "GET") {
        // Like the Graph answer, a user who has no user name (or name) comes without the field.
        nlohmann::json me = {{"id", user_.id}};
        if (!user_.name.empty()) me["name"] = user_.name;
        if (!user_.username.empty()) me["username"] = user_.username;
        event.response = textOf(me);
    } else if (path == "me/feed" && method == "POST") {
        if (std::find(grantedPermissions_.begin(), grantedPermissions_.end(), kPublish) == grantedPermissions_.end()) {
            event.isError = true;
            event.response = "the permission publish_actions is needed to post";
        } else {
            // The number counts up per post, so the scripted user's first post gets the id
            // 100000000000001_1. It is used up even if the write below fails.
            nlohmann::json post = {{"id", user_.id + "_" + std::to_string(++posts_)},
                                   {"appId", appId_},
                                   {"user", user_.username},
                                   {"fields", postFields(params)}};
            if (Runtime* rt = Runtime::current()) post["time"] = rt->clock.now();
            auto file = storage::documentPath(kFacebookPostsFile);
            std::ofstream out;
            if (file) out.open(*file, std::ios::app | std::ios::binary);
            // Success is reported only after the flush, since a buffered write can still fail
            // there. Without a path the stream was never opened, and the write itself fails and
            // leads to the error answer.
            if (out && (out << textOf(post) << '\n') && out.flush()) {
                event.response = textOf(nlohmann::json{{"id", post["id"]}});
                consoleLine("Facebook: posted to the feed of " + user_.username);
            } else {
                event.isError = true;
                event.response = "cannot write " + std::string(kFacebookPostsFile);
            }
        }
    } else {
        event.isError = true;
        event.response = "unknown graph path " + method + " " + path;
    }
    deliver(event);
}

void Facebook::reset() {
    closeDialog();
    // The issuer is configuration, not a session's: it stays.
    std::string issuer = std::move(issuerUrl_);
    // The object is overwritten in place, so callbacks that captured this still point at a live
    // client; what must outlast the reset is carried over in locals.
    net::HttpClient* http = issuerHttp_;
    // Sessions keep counting, so a token answer of a session before the reset is never taken
    // for one after it.
    std::uint64_t session = session_;
    *this = Facebook();
    session_ = session;
    issuerUrl_ = std::move(issuer);
    issuerHttp_ = http;
}

// The session number makes two sign-ins of one user differ: the scripted user's first login ends
// in -100000000000001-1.
std::string Facebook::plainToken(const FacebookUser& user) const {
    return "stand-in-token-" + user.id + "-" + std::to_string(session_);
}

// The event starts out with the plain token, so a failed or refused issuer request still delivers
// the login, only with that token unchanged.
void Facebook::deliverLogin(const FacebookUser& user) {
    FacebookEvent event{.type = "session", .phase = "login", .token = plainToken(user)};
    if (issuerUrl_.empty()) return deliver(event);
    net::HttpRequest request{.method = "POST", .url = issuerUrl_,
                             .headers = {"Content-Type: application/x-www-form-urlencoded"},
                             .body = "id=" + formValue(user.id) + "&name=" + formValue(facebookLoginName(user.id, user.username))};
    net::HttpClient& http = issuerHttp_ ? *issuerHttp_ : net::sharedHttpClient();
    http.send(std::move(request), [this, session = session_, event](const net::HttpResult& result) mutable {
        // A login that was ended or replaced meanwhile hears nothing more.
        if (session != session_ || !loggedIn_) return;
        // With exceptions turned off, a body that is not JSON parses to a discarded value, which
        // fails is_object below instead of throwing in the callback.
        const nlohmann::json answer = nlohmann::json::parse(result.body, nullptr, false);
        if (!result.failed() && answer.is_object() && answer.contains("access_token") &&
            answer["access_token"].is_string()) {
            event.token = answer["access_token"].get<std::string>();
        } else {
            consoleLine("Facebook: no signed access token (" + (result.failed() ? result.error : "the issuer refused") +
                        "); this sign-in opens no cloud account");
        }
        deliver(event);
    });
}

Facebook& facebook() {
    static Facebook client;
    return client;
}

}  // namespace stallora::platform::services
