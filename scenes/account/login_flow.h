// The start-up login's rules, apart from its pictures: which way it logs in (without Facebook,
// through Facebook, or not at all), the Facebook listener with its one-time fallback, the
// account listener (the start-up sync, plus the registration of a Facebook player), and the one
// exit with its choice of the next scene. Every way ends in exactly one exit request.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/profile_sync.h"
#include "game/records.h"
#include "platform/services/facebook.h"
#include "scenes/account/account_services.h"

namespace stallora::account {

// How the login starts.
enum class LoginWay { WithoutFacebook, Facebook, Offline };
// The simulator never asks Facebook; a phone asks it unless an e-mail sign-in restored the
// progress (`loginBypass`); without network nothing is tried. The probe runs only when needed.
LoginWay chooseLoginWay(bool simulator, const std::function<bool()>& networkReachable, bool loginBypass);

// Where the exit leads: the account screen while the player has neither a Facebook name nor
// a restored e-mail account (and, in the Zarvik edition, while the bonus is not granted).
std::string loginExitScene(const game::Record& settings, bool zarvik);

// The registration of a Facebook player: the display name, and the Facebook name as both the
// e-mail address and the Facebook user name; no password. The session's access token goes with
// it, so that the service hands an existing account back only to its own Facebook player.
game::Record facebookRegistration(const game::Record& settings, const std::string& accessToken = "");

// What the login takes from the Facebook answer to "me": texts as they are, an id that comes as
// a number as its digits, "" for anything else (or an answer that is not a JSON object).
struct FacebookProfile {
    std::string id;
    std::string name;
    std::string username;
};
FacebookProfile readFacebookProfile(const std::string& response);

// What the flow asks of the scene around it.
struct LoginPorts {
    AccountServices services;
    // The login with the app's Facebook application id (no extra permissions).
    std::function<void(platform::services::FacebookListener)> facebookLogin;
    std::function<void()> facebookProfile;  // the Graph request "me"
    std::function<void()> facebookLogout;
    // Starts the 1000 ms exit; called at most once.
    std::function<void()> startExit;
};

class LoginFlow : public std::enable_shared_from_this<LoginFlow> {
public:
    LoginFlow(LoginPorts ports, game::Record settings, game::Record store);

    // The start-up decision (the scene's new calls it once its pictures are placed).
    void begin(bool simulator);
    void onFacebookEvent(const platform::services::FacebookEvent& event);
    void onAccountEvent(const cloud::CloudEvent& event);
    // The scene is gone: answers still arriving are merged and saved, but no exit follows.
    void leave() { left_ = true; }

    bool exitRequested() const { return exitRequested_; }
    const cloud::SyncRecords& records() const { return *records_; }

private:
    enum class FacebookStage { NotAsked, WaitingSession, WaitingProfile, Done };

    void withoutFacebook();
    void logInWithSavedId();
    void onFacebookProfile(const std::string& response);
    void requestExit();
    cloud::CloudListener accountListener();

    LoginPorts ports_;
    std::shared_ptr<cloud::SyncRecords> records_;
    std::shared_ptr<cloud::ProfileSync> sync_;
    FacebookStage facebook_ = FacebookStage::NotAsked;
    std::string facebookToken_;  // the access token of the Facebook session, for the registration
    bool exitRequested_ = false;
    bool left_ = false;
};

}  // namespace stallora::account
