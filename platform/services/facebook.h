// The Facebook client's stand-in: log in with an application id and permissions (a session
// event with a phase follows), log out, and Graph requests "me" and "me/feed". Two forms answer
// a login: on the desktop a small sign-in dialog (a name and a user name, or cancel); in tests
// and headless runs the script's "facebook login|cancel|error". Posts are appended as JSON lines
// to "facebook_posts.jsonl" in the documents folder, so a person can see what was shared.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/net/http_client.h"
#include "platform/owner.h"

namespace stallora::platform::services {

struct FacebookEvent {
    std::string type;       // "session" or "request"
    std::string phase;      // session: "login", "loginFailed", "loginCancelled" or "logout"
    std::string token;      // session "login": the access token
    bool isError = false;   // request: the request failed
    std::string response;   // request: the answer (JSON text), or why it failed
};
using FacebookListener = std::function<void(const FacebookEvent&)>;

struct FacebookUser {
    std::string id;
    std::string name;
    std::string username;
};

enum class FacebookForm { Desktop, Scripted };
enum class LoginAnswer { Login, Cancel, Error };

inline constexpr const char* kFacebookPostsFile = "facebook_posts.jsonl";

class Facebook {
public:
    // Starts a login; the listener hears its outcome and every later event of the session. It
    // belongs to the current owner (the screen): once that is gone, it hears nothing.
    void login(const std::string& appId, FacebookListener listener, std::vector<std::string> permissions = {});
    // Ends the session (a "logout" session event follows) and closes an open sign-in dialog.
    void logout();
    // A Graph request: "me" answers the user's id, name and username; "me/feed" with "POST"
    // posts the fields (it needs the permission "publish_actions"). The answer goes to the
    // session's listener as a "request" event.
    void request(const std::string& path, const std::string& method = "GET",
                 const nlohmann::json& params = nlohmann::json::object());

    // Answers the login in progress; with none in progress the answer waits for the next login.
    // The scripted user signs in unless another is given.
    void answerLogin(LoginAnswer answer, const FacebookUser& user = scriptedUser());
    bool loginPending() const { return pending_; }

    bool loggedIn() const { return loggedIn_; }
    const FacebookUser& user() const { return user_; }
    const std::string& appId() const { return appId_; }
    const std::vector<std::string>& permissions() const { return permissions_; }

    // Desktop by default when the run has a window, scripted otherwise.
    void setForm(FacebookForm form) { form_ = form; formSet_ = true; }
    FacebookForm form() const;

    // What was asked of it, one line each ("login <appId> <permissions>", "logout",
    // "request <method> <path>"), for tests and the console.
    const std::vector<std::string>& calls() const { return calls_; }
    // Back to a fresh client (a test's start): no session, no dialog, nothing waiting.
    void reset();

    // Where a sign-in gets its access token, as Facebook's servers would hand it out: the
    // development cloud service's stand-in issuer, which alone holds the signing key. The
    // request goes through `http` (none: the run's shared client). Without an issuer, or when it
    // cannot be reached, the token is a plain stand-in that opens no cloud account.
    void setTokenIssuer(std::string url, net::HttpClient* http = nullptr) {
        issuerUrl_ = std::move(url);
        issuerHttp_ = http;
    }

    static FacebookUser scriptedUser();

private:
    void deliver(FacebookEvent event);
    // Delivers the "login" session event once the issuer has answered with the token.
    void deliverLogin(const FacebookUser& user);
    std::string plainToken(const FacebookUser& user) const;
    void finishLogin(LoginAnswer answer, const FacebookUser& user);
    void openDialog();
    void closeDialog();

    bool pending_ = false;
    bool loggedIn_ = false;
    bool formSet_ = false;
    FacebookForm form_ = FacebookForm::Scripted;
    std::string appId_;
    std::vector<std::string> permissions_;
    std::vector<std::string> grantedPermissions_;
    FacebookUser user_;
    FacebookUser lastUser_;  // the dialog offers the last one again
    FacebookListener listener_;
    OwnerId listenerOwner_ = kNoOwner;
    std::vector<LoginAnswer> waitingAnswers_;
    std::vector<std::string> calls_;
    int posts_ = 0;
    std::uint64_t session_ = 0;  // a late dialog answer of an ended login is ignored
    std::string issuerUrl_;
    net::HttpClient* issuerHttp_ = nullptr;
};

// The Facebook client of the run.
Facebook& facebook();

}  // namespace stallora::platform::services
