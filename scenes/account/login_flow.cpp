#include "scenes/account/login_flow.h"

#include "platform/json_bounds.h"
#include "platform/log.h"

namespace stallora::account {

namespace {
using platform::consoleLine;
using platform::services::FacebookEvent;

// A text field of the Facebook answer; a number (an id may come as one) reads as its digits.
std::string answerText(const nlohmann::json& answer, const char* key) {
    if (!answer.is_object()) return "";
    auto it = answer.find(key);
    if (it == answer.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return "";
}
}  // namespace

LoginWay chooseLoginWay(bool simulator, const std::function<bool()>& networkReachable, bool loginBypass) {
    if (simulator) return LoginWay::WithoutFacebook;
    if (!networkReachable || !networkReachable()) return LoginWay::Offline;
    return loginBypass ? LoginWay::WithoutFacebook : LoginWay::Facebook;
}

std::string loginExitScene(const game::Record& settings, bool zarvik) {
    if (game::recordText(settings, "fbusername").empty() && !game::recordBool(settings, "loginBypass")) return "setup";
    if (zarvik && !game::recordBool(settings, "bonus_10000")) return "setup";
    return "loadmainmenu";
}

game::Record facebookRegistration(const game::Record& settings, const std::string& accessToken) {
    const std::string fbusername = game::recordText(settings, "fbusername");
    game::Record registration = {
        {"displayName", game::recordText(settings, "username")}, {"email", fbusername}, {"fbusername", fbusername}};
    if (!accessToken.empty()) registration["accessToken"] = accessToken;
    return registration;
}

LoginFlow::LoginFlow(LoginPorts ports, game::Record settings, game::Record store)
    : ports_(std::move(ports)),
      records_(std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{std::move(settings), std::move(store)})) {}

void LoginFlow::begin(bool simulator) {
    // The sync reports every end of its chain; each one is the way out.
    std::weak_ptr<LoginFlow> weak = weak_from_this();
    sync_ = std::make_shared<cloud::ProfileSync>(ports_.services.cloud(), cloud::SyncVariant::StartUp, records_,
                                                 cloud::SyncOptions{accessKey(), secretKey(), [weak](cloud::SyncEnd) {
                                                                        if (auto self = weak.lock()) self->requestExit();
                                                                    }, {}});
    const auto reachable = [this] { return ports_.services.reachable(); };
    switch (chooseLoginWay(simulator, reachable, game::recordBool(records_->settings, "loginBypass"))) {
        case LoginWay::WithoutFacebook: withoutFacebook(); break;
        case LoginWay::Facebook:
            facebook_ = FacebookStage::WaitingSession;
            ports_.facebookLogin([self = shared_from_this()](const FacebookEvent& e) { self->onFacebookEvent(e); });
            break;
        case LoginWay::Offline: requestExit(); break;
    }
}

void LoginFlow::withoutFacebook() {
    consoleLine("--sync");
    // What an earlier screen of this run saved counts, not the copy read when the scene loaded.
    records_->settings = game::loadSettings();
    records_->store = game::loadStore();
    if (!game::recordText(records_->settings, "userId").empty()) consoleLine("Login...");
    logInWithSavedId();
}

void LoginFlow::logInWithSavedId() {
    // Registers the account listener; without a user id the sync ends at once (and so leads out).
    sync_->start(accountListener());
}

cloud::CloudListener LoginFlow::accountListener() {
    return [self = shared_from_this()](const cloud::CloudEvent& e) { self->onAccountEvent(e); };
}

void LoginFlow::onFacebookEvent(const FacebookEvent& e) {
    if (e.type == "session") {
        // Only the answer to our own login counts: the logout of the fallback, or anything after
        // the profile was asked for, is ignored.
        if (facebook_ != FacebookStage::WaitingSession) return;
        if (e.phase == "login") {
            consoleLine("fb login ok");
            facebookToken_ = e.token;
            facebook_ = FacebookStage::WaitingProfile;
            ports_.facebookProfile();
            return;
        }
        consoleLine("exit if login error");
        facebook_ = FacebookStage::Done;
        logInWithSavedId();
        ports_.facebookLogout();
    } else if (e.type == "request") {
        if (facebook_ != FacebookStage::WaitingProfile) return;
        facebook_ = FacebookStage::Done;
        if (e.isError) {
            consoleLine("No Login...");
            requestExit();
            return;
        }
        onFacebookProfile(e.response);
    }
}

FacebookProfile readFacebookProfile(const std::string& response) {
    // Within bounds: an answer nested thousands deep is refused, not walked.
    const nlohmann::json answer = platform::parseJsonBounded(response);
    return {answerText(answer, "id"), answerText(answer, "name"), answerText(answer, "username")};
}

void LoginFlow::onFacebookProfile(const std::string& response) {
    const FacebookProfile profile = readFacebookProfile(response);
    game::Record& settings = records_->settings;
    if (!profile.name.empty()) settings["username"] = profile.name;
    if (!profile.username.empty()) settings["fbusername"] = profile.username;
    if (game::recordText(settings, "fbusername").empty()) settings["fbusername"] = profile.id;
    game::saveTable(settings, game::kSettingsFile);

    cloud::CloudClient& client = ports_.services.cloud();
    initQuietly(client, accountListener());
    const std::string fbusername = game::recordText(settings, "fbusername");
    if (fbusername.empty()) {
        logInWithSavedId();
        return;
    }
    consoleLine("registerUser..." + fbusername);
    client.registerUser(facebookRegistration(settings, facebookToken_));
}

void LoginFlow::onAccountEvent(const cloud::CloudEvent& e) {
    consoleLine("authListener " + e.type);
    // The sync takes the login, the profile, the backup and the registration; anything else
    // ends the visit.
    if (!sync_->handle(e)) requestExit();
}

void LoginFlow::requestExit() {
    if (exitRequested_ || left_) return;
    exitRequested_ = true;
    if (ports_.startExit) ports_.startExit();
}

}  // namespace stallora::account
