// Every call of the cloud client, as one table of definitions and one short function each.
#include "cloud/cloud_client.h"

#include "cloud/answer_json.h"
#include "cloud/encoding.h"
#include "cloud/log_mask.h"

#include <string_view>

namespace stallora::cloud {

namespace {

using B = Builder;
using S = Slot;

// Builder, event and debug line of every call. Paths and parameters are in the functions below.
namespace def {
// The second value is the event type a listener sees, the means of telling apart the answers that
// share one slot. It is part of the contract with the screens: changing "loggedIn" here breaks a
// listener that compares against it, while the label at the end is for the debug log.
constexpr CallDef loginUser{S::Auth, "loggedIn", B::Post, "login response: "};
constexpr CallDef loginFacebook{S::Auth, "facebookLoggedIn", B::Post, "login response: "};
constexpr CallDef getUserProfile{S::Auth, "getUserProfile", B::Get, "User Profile: "};
constexpr CallDef getAllProfiles{S::Auth, "getProfile", B::Get, "User Profile: "};
constexpr CallDef registerUser{S::Auth, "registerUser", B::Post, "User Registered: "};
constexpr CallDef updateProfile{S::Auth, "updateProfile", B::Put, "My Profile Updated: "};
constexpr CallDef updateBonusProfile{S::Auth, "updateBonusProfile", B::Put, "My Profile Updated: "};
// Shares the type "updateProfile" with the entry two lines up, so a listener cannot tell from the
// type which of the two calls was answered. Only the path, the mode and the fields sent differ.
constexpr CallDef updateProfileFix{S::Auth, "updateProfile", B::Put, "My Profile Updated: "};
constexpr CallDef registerDevice{S::Auth, "registerDevice", B::Post, "Device Registered: "};
constexpr CallDef unregisterDevice{S::Auth, "unregisterDevice", B::Delete, "Device Unregistered: "};
constexpr CallDef getDevices{S::Auth, "getDevices", B::Get, "Devices: "};
constexpr CallDef recoverPassword{S::Auth, "recoverPassword", B::Post, "Password Recovery: "};
constexpr CallDef getInfo{S::Auth, "getInfo", B::Get, "Info: "};

// Types need to be distinct only within a slot: "getAll" comes back in the discount, achievements,
// chat, friends and news entries, each delivered to another listener.
constexpr CallDef leaderboardsGetAll{S::Leaderboards, "getAll", B::Get, "Leaderboards"};
constexpr CallDef submitHighScore{S::Leaderboards, "submitHighScore", B::Post, "Leaderboard Details: "};
constexpr CallDef getScores{S::Leaderboards, "getScores", B::Get, "Leaderboard Scores: "};
constexpr CallDef getDiscount{S::Discount, "getAll", B::Get, "Discount"};

constexpr CallDef achievementsGetAll{S::Achievements, "getAll", B::Get, "Achievements: "};
constexpr CallDef achievementDetails{S::Achievements, "getDetails", B::Get, "Achievement Details: "};
constexpr CallDef achievementsUnlocked{S::Achievements, "getUnlocked", B::Get, "Unlocked Achievements: "};
constexpr CallDef achievementUnlock{S::Achievements, "unlock", B::Post, "Achievement Unlocked: "};
constexpr CallDef achievementUpdate{S::Achievements, "update", B::Post, "Achievement Updated: "};
constexpr CallDef submitEvent{S::Analytics, "submitEvent", B::Post, "Analytics Event: "};

constexpr CallDef chatCreate{S::Chat, "create", B::Post, "Chat Created: "};
constexpr CallDef chatDelete{S::Chat, "delete", B::Delete, "Chat Deleted: "};
constexpr CallDef chatSendMessage{S::Chat, "sendMessage", B::Post, "Chat Message Sent: "};
constexpr CallDef chatAddUser{S::Chat, "addUser", B::Post, "Chat User Added: "};
constexpr CallDef chatRemoveUser{S::Chat, "removeUser", B::Delete, "Chat User Removed: "};
constexpr CallDef chatGetAll{S::Chat, "getAll", B::Get, "Chats: "};
constexpr CallDef chatHistory{S::Chat, "getHistory", B::Get, "Chat History: "};
constexpr CallDef chatUsers{S::Chat, "getUsers", B::Get, "Chat Users: "};

constexpr CallDef friendsGetAll{S::Friends, "getAll", B::Get, "Friends: "};
constexpr CallDef friendsAdd{S::Friends, "add", B::Post, "Friend Added: "};
constexpr CallDef friendsRemove{S::Friends, "remove", B::Delete, "Friend Removed: "};
constexpr CallDef friendsFind{S::Friends, "find", B::Get, "Users Found: "};

constexpr CallDef newsGetAll{S::News, "getAll", B::Get, "News: "};
constexpr CallDef newsUnread{S::News, "getAllUnread", B::Get, "Unread News: "};
constexpr CallDef newsDetails{S::News, "getDetails", B::Get, "News Details: "};

// Only the type of this entry is used: poll() names its slot and builder itself and bypasses
// call(), so changing the slot, builder or label here has no effect on it.
constexpr CallDef mpPoll{S::Multiplayer, "poll", B::Get, "Multiplayer Poll: "};
constexpr CallDef mpGetAllMatches{S::Multiplayer, "getAllMatches", B::Get, "Matches: "};
constexpr CallDef mpNewMatch{S::Multiplayer, "newMatch", B::Post, "Match Created: "};
constexpr CallDef mpFindMatch{S::Multiplayer, "findMatch", B::Get, "Match Found: "};
constexpr CallDef mpDeleteMatch{S::Multiplayer, "deleteMatch", B::Delete, "Match Deleted: "};
constexpr CallDef mpAddPlayerToGroup{S::Multiplayer, "addPlayerToGroup", B::Post, "Player Added To Group: "};
// From here on the entries serve Match, yet they name the multiplayer slot, as Match has none of
// its own. A screen that wants the answer to a move or a resignation registers its listener with
// multiplayer.
constexpr CallDef matchResign{S::Multiplayer, "resignMatch", B::Delete, "Match Resigned: "};
constexpr CallDef matchStart{S::Multiplayer, "start", B::Post, "Match Started: "};
constexpr CallDef matchStop{S::Multiplayer, "stop", B::Post, "Match Stopped: "};
constexpr CallDef matchAddPlayer{S::Multiplayer, "addPlayer", B::Post, "Player Added: "};
constexpr CallDef matchAddRandomPlayer{S::Multiplayer, "addRandomPlayer", B::Post, "Random Player Added: "};
constexpr CallDef matchRemovePlayer{S::Multiplayer, "removePlayer", B::Delete, "Player Removed: "};
constexpr CallDef matchAccept{S::Multiplayer, "acceptChallenge", B::Post, "Challenge Accepted: "};
constexpr CallDef matchDecline{S::Multiplayer, "declineChallenge", B::Delete, "Challenge Declined: "};
constexpr CallDef matchSubmitMove{S::Multiplayer, "submitMove", B::Post, "Move Submitted: "};
constexpr CallDef matchRecentMoves{S::Multiplayer, "getRecentMoves", B::Get, "Recent Moves: "};
constexpr CallDef matchNudge{S::Multiplayer, "nudgeUser", B::Post, "User Nudged: "};
}  // namespace def

// Backup fields in their wire order after auth_token; `point` travels as `points`.
constexpr const char* kBackupFields[] = {
    "fbusername", "password", "email", "highScore", "points", "totalScore",
    "store_rice", "store_noodle", "store_spatula", "store_wok", "store_wok2", "store_wok3",
    "store_wok4", "store_wok5", "store_wok6", "store_wok7", "store_wok8", "store_wok9",
    "store_spatula3", "store_spatula4", "store_spatula5", "store_spatula6", "store_spatula7",
    "store_spatula8", "store_spatula9", "store_spatula10", "store_knife2", "store_rice_clam",
    "store_rice_shrimp", "store_rice_lobster", "store_noodle_clam", "store_noodle_shrimp",
    "store_noodle_lobster", "level3", "level4", "level5", "level7", "level8", "level9",
    "level10", "level11", "level12", "level13",
};

// Maps a name from kBackupFields to the key under which the backup record holds the value:
// "points" is read from "point", and "email" from "email". The view makes the comparison go by
// characters, not by pointer. The result is either a literal or the argument itself, so nothing
// has to be freed.
const char* recordField(const char* wireName) {
    return std::string_view(wireName) == "points" ? "point" : wireName;
}

// A path segment taken from outside (an id) cannot step out of its place in the path.
std::string segment(const std::string& id) { return urlEncode(id); }

// Reads the id from the shape {"data": {"_id": ...}}, so {"data": {"_id": "a7"}} gives "a7". Each
// test guards the next step: on a const json, operator[] with a missing key is undefined
// behaviour, and on a value that is no object it throws.
std::string matchId(const Record& match) {
    if (match.is_object() && match.contains("data") && match["data"].is_object()) {
        return fieldText(match["data"], "_id").value_or("");
    }
    // A record without an id is not reported as an error; the caller still builds its path and
    // sends its request.
    return "";
}

// Keeps "not given" apart from zero: number(0) is "0", while an absent number stays absent for
// Params to deal with.
std::optional<std::string> number(std::optional<int> n) {
    return n ? std::optional<std::string>(std::to_string(*n)) : std::nullopt;
}

// The first entry of a JSON record's `errors` list, if the text is such a record.
std::string firstError(const std::string& text) {
    // Text that is not JSON, such as a plain transport message, decodes to a discarded value. That
    // is no object, so it leaves by the next line with "", which callers take as "no reason
    // found".
    auto j = decodeAnswer(text);
    // The order matters: on this non-const value, operator[] would insert a null for a missing
    // "errors" key, and index 0 of an empty list would add a null entry, which would then come out
    // as the reason "null".
    if (!j.is_object() || !j.contains("errors") || !j["errors"].is_array() || j["errors"].empty()) return "";
    const auto& e = j["errors"][0];
    // A string entry is taken without its JSON quotes; any other kind is passed on as JSON text.
    // {"errors": ["bad id", "x"]} gives bad id, and {"errors": [{"code": 5}]} gives {"code":5}.
    return e.is_string() ? e.get<std::string>() : e.dump();
}

}  // namespace

// Starts the parameter list of the family calls with the session token. The token is read anew for
// each call, so a request made after a login carries the new one without the families being told.
Params Family::token() const { return Params().add("auth_token", client_.getAuthToken()); }

// ---- account and profile ----

bool CloudClient::login(const Record& params) {
    // The returned bool says only whether the arguments were usable. True for a user or Facebook
    // login means that the request was handed on; its outcome comes later as an event, through
    // onLoginAnswer. False means that nothing was sent, so no event follows and the diagnostic
    // line is the only sign. A null type counts as missing.
    if (!params.is_object() || !params.contains("type") || params["type"].is_null()) {
        diagnostic("You have to provide a type parameter. Type can be user, facebook or session.");
        return false;
    }
    // A type that is not a string, say 5, becomes "" and is refused by the check below; calling
    // get<std::string>() on it directly would throw.
    const std::string kind = params["type"].is_string() ? params["type"].get<std::string>() : "";
    if (kind != "user" && kind != "facebook" && kind != "session") {
        diagnostic("The valid values of the type parameter are user, facebook or session.");
        return false;
    }
    // A session login takes over a token the caller already has. There is no request, hence no
    // event to wait for, and without an authToken field the present token stays.
    if (kind == "session") {
        if (auto token = fieldText(params, "authToken")) authToken = *token;
        return true;
    }
    // Runs when the answer arrives, long after login() has returned, so it may capture the client
    // but none of the locals here. It depends on answers being dropped once the client is
    // destroyed, which alive_ is there for.
    auto filter = [this](const platform::net::HttpResult& r, CloudEvent& e) { onLoginAnswer(r, e); };
    if (kind == "user") {
        auto userId = fieldText(params, "userId");
        if (!userId) {
            diagnostic("You need to provide the user id (userId) field in the params table.");
            return false;
        }
        // The mode stands in the URL's own query because this is a POST, whose parameters travel
        // in the form body; only the login name goes there.
        call(def::loginUser, "get.php?mode=login", Params().add("login", userId), filter);
        return true;
    }
    auto facebookId = fieldText(params, "facebookId");
    auto accessToken = fieldText(params, "accessToken");
    // Both values are required; with just one of them the call is refused here and no request is
    // made.
    if (!facebookId || !accessToken) {
        diagnostic("You need to provide the user facebook id (facebookId) and facebook access token "
                   "(accessToken) fields in the params table.");
        return false;
    }
    call(def::loginFacebook, "facebook_login.json",
         Params().add("facebook_id", facebookId).add("access_token", accessToken), filter);
    return true;
}

// Turns the answer into one of three outcomes: a transport failure, a login that yields a token,
// or a refusal. As a filter it changes the event before the listener gets it, so a listener can
// make calls with the new token straight away.
void CloudClient::onLoginAnswer(const platform::net::HttpResult& r, CloudEvent& e) {
    if (r.failed()) {
        // A failure always says why, even when the reason is not a JSON refusal.
        const std::string reason = firstError(r.error);
        // The error text may itself be a JSON record with an `errors` list; then its first entry
        // replaces the whole text. Otherwise the text is kept as it is.
        e.error = reason.empty() ? r.error : reason;
        return;
    }
    auto j = decodeAnswer(r.body);
    // Having a string auth_token is the sole test of success. An answer where it is missing, null
    // or a number falls through to the refusal below and leaves the stored token and isLoggedIn
    // untouched.
    if (j.is_object() && j.contains("auth_token") && j["auth_token"].is_string()) {
        authToken = j["auth_token"].get<std::string>();
        isLoggedIn = true;
        diagnostic("User Logged In!");
        // The mask is printed in place of the token, so that the session's key does not end up in
        // the console output.
        diagnostic(std::string("Auth Token: ") + kMask);
        return;
    }
    diagnostic("Login Error: " + maskBody(r.body));
    const std::string reason = firstError(r.body);
    // The HTTP exchange itself went well, so the refusal has to be written into the event here.
    // The fixed text makes sure error is not empty, and clearing response keeps a listener from
    // reading the refused body as a login.
    e.error = reason.empty() ? "login refused" : reason;
    e.response.clear();
}

// One path serves both calls and the mode parameter decides. An id that is given but empty still
// counts as given and takes the first branch; only nullopt asks for all profiles. The two also
// differ in event type, "getUserProfile" against "getProfile".
void CloudClient::getProfile(const std::optional<std::string>& userId) {
    Params p = Params().add("auth_token", authToken);
    if (userId) {
        call(def::getUserProfile, "get.php", p.add("mode", "getProfile").add("userId", userId));
    } else {
        call(def::getAllProfiles, "get.php", p.add("mode", "getAllProfiles"));
    }
}

// The first name in each addField is the one on the wire, the third argument the key in the record
// where the two differ: displayName goes out as username. No session token is sent.
void CloudClient::registerUser(const Record& r) {
    call(def::registerUser, "set_v3.php",
         Params()
             .add("mode", "registerUser")
             .addField("username", r, "displayName")
             .addField("first_name", r, "firstName")
             .addField("last_name", r, "lastName")
             .addField("email", r)
             .addField("fbusername", r)
             .addField("password", r)
             // Facebook's access token, so the service can give a Facebook player's account back.
             .addField("access_token", r, "accessToken"));
}

void CloudClient::updateProfile(const Record& backup) {
    Params p = Params().add("auth_token", authToken);
    for (const char* field : kBackupFields) {
        // Its parameters stand in the URL: a password given keeps its place, empty.
        if (std::string_view(field) == "password") {
            if (fieldText(backup, field)) p.add(field, "");
            continue;
        }
        // Looks the value up under the record's own key but sends it under the wire name, so a
        // backup holding "point": 120 puts 120 into the parameter points.
        p.addField(field, backup, recordField(field));
    }
    call(def::updateProfile, "set_v4.php", p.add("mode", "updateProfile"));
}

void CloudClient::updateBonusProfile(const Record& bonus) {
    call(def::updateBonusProfile, "set_v3.php",
         Params().add("auth_token", authToken).addField("points", bonus, "point").add("mode", "updateBonusProfile"));
}

void CloudClient::updateProfileFix(const Record& r) {
    call(def::updateProfileFix, "set.php",
         Params()
             .add("auth_token", authToken)
             .addField("highScore", r)
             .addField("points", r, "point")
             .addField("totalScore", r)
             .add("mode", "updateProfileFix"));
}

void CloudClient::registerDevice(const std::string& deviceId, const std::string& deviceModel) {
    // The comparison is exact: "iPhone" gives iOS, whereas "iphone", "iPhone 5" or the default
    // empty model give Android. A caller has to pass the bare family name.
    const bool apple = deviceModel == "iPhone" || deviceModel == "iPad" || deviceModel == "iPod";
    call(def::registerDevice, "devices.json",
         Params().add("auth_token", authToken).add("device_id", deviceId).add("platform", apple ? "iOS" : "Android"));
}

void CloudClient::unregisterDevice(const std::string& deviceId) {
    call(def::unregisterDevice, "devices/" + segment(deviceId) + ".json", Params().add("auth_token", authToken));
}

void CloudClient::getDevices() { call(def::getDevices, "devices.json", Params().add("auth_token", authToken)); }

void CloudClient::recoverPassword(const std::string& email) {
    call(def::recoverPassword, "users/forgot.json", Params().add("email", email));
}

void CloudClient::getInfo() { call(def::getInfo, "info.json", Params().add("auth_token", authToken)); }

// ---- leaderboards and discount ----

void Leaderboards::setListener(CloudListener l) { client_.setSlotListener(Slot::Leaderboards, std::move(l), "leaderboards"); }

void Leaderboards::getAll() {
    client_.call(def::leaderboardsGetAll, "get.php", token().add("mode", "leaderboards"));
}

void Leaderboards::submitHighScore(const std::string& leaderboardId, long long value, const std::string& username) {
    // The id becomes a query value in the URL, while token, value and username travel in the POST
    // body. Encoding keeps an "&" or "=" in the id from starting another parameter.
    client_.call(def::submitHighScore, "set.php?mode=submitHighScore&leaderboardID=" + urlEncode(leaderboardId),
                 token().add("value", std::to_string(value)).add("username", username));
}

void Leaderboards::getScores(const std::string& leaderboardId, std::optional<int> page) {
    client_.call(def::getScores, "leaderboards/" + segment(leaderboardId) + "/scores.json",
                 token().add("page", number(page)));
}

void Discount::setListener(CloudListener l) { client_.setSlotListener(Slot::Discount, std::move(l), "discount"); }

void Discount::getDiscount() { client_.call(def::getDiscount, "get_v2.php", token().add("mode", "discount")); }

// ---- achievements and analytics ----

void Achievements::setListener(CloudListener l) { client_.setSlotListener(Slot::Achievements, std::move(l), "achievements"); }
// Sends no parameters at all, not even the token, unlike getUnlocked(), whose answer depends on
// the player.
void Achievements::getAll() { client_.call(def::achievementsGetAll, "achievements.json", Params()); }
void Achievements::getDetails(const std::string& id) {
    client_.call(def::achievementDetails, "achievements/" + segment(id) + ".json", token());
}
void Achievements::getUnlocked() { client_.call(def::achievementsUnlocked, "achievements_user.json", token()); }
void Achievements::unlock(const std::string& id) {
    client_.call(def::achievementUnlock, "achievements/unlock/" + segment(id) + ".json", token());
}
void Achievements::update(const std::string& id, const std::string& progress) {
    // Posts to the same path as unlock(); the progress parameter is what sets the two requests
    // apart, and the event type tells their answers apart.
    client_.call(def::achievementUpdate, "achievements/unlock/" + segment(id) + ".json", token().add("progress", progress));
}

void Analytics::setListener(CloudListener l) { client_.setSlotListener(Slot::Analytics, std::move(l), "analytics"); }
void Analytics::submitEvent(const Record& e) {
    client_.call(def::submitEvent, "analytic_events.json",
                 token().addField("event_type", e).addField("message", e).addField("name", e));
}

// ---- chat rooms, friends, news ----

void ChatRoom::setListener(CloudListener l) { client_.setSlotListener(Slot::Chat, std::move(l), "chatRoom"); }
void ChatRoom::newChat(const std::string& name) { client_.call(def::chatCreate, "chats.json", token().add("name", name)); }
void ChatRoom::deleteChat(const std::string& chatId) {
    client_.call(def::chatDelete, "chats/" + segment(chatId) + ".json", token());
}
void ChatRoom::sendMessage(const std::string& chatId, const std::string& content) {
    client_.call(def::chatSendMessage, "chats/" + segment(chatId) + "/send_message.json", token().add("content", content));
}
// The user comes first and the chat second, here and in removeUser(). Both are plain strings, so
// swapped arguments compile and address the wrong chat.
void ChatRoom::addUser(const std::string& userId, const std::string& chatId) {
    client_.call(def::chatAddUser, "chats/" + segment(chatId) + "/add_user.json", token().add("user_id", userId));
}
void ChatRoom::removeUser(const std::string& userId, const std::string& chatId) {
    client_.call(def::chatRemoveUser, "chats/" + segment(chatId) + "/remove_user.json", token().add("user_id", userId));
}
void ChatRoom::getAll() { client_.call(def::chatGetAll, "chats.json", token()); }
void ChatRoom::getHistory(const std::string& chatId) {
    client_.call(def::chatHistory, "chats/" + segment(chatId) + "/get_recent_chats.json", token());
}
void ChatRoom::getUsers(const std::string& chatId) {
    client_.call(def::chatUsers, "chats/" + segment(chatId) + "/members.json", token());
}

void Friends::setListener(CloudListener l) { client_.setSlotListener(Slot::Friends, std::move(l), "friends"); }
void Friends::getAll() { client_.call(def::friendsGetAll, "friends.json", token()); }
// Adding, removing and listing friends share friends.json and differ by HTTP method. The parameter
// names differ too: friend_id when adding, user_id when removing.
void Friends::add(const std::string& friendId) { client_.call(def::friendsAdd, "friends.json", token().add("friend_id", friendId)); }
void Friends::remove(const std::string& userId) { client_.call(def::friendsRemove, "friends.json", token().add("user_id", userId)); }
void Friends::find(const std::string& keyword) { client_.call(def::friendsFind, "users/search.json", Params().add("keyword", keyword)); }

void News::setListener(CloudListener l) { client_.setSlotListener(Slot::News, std::move(l), "news"); }
void News::getAll() { client_.call(def::newsGetAll, "news.json", token()); }
void News::getAllUnread() { client_.call(def::newsUnread, "news/unread.json", token()); }
void News::getDetails(const std::string& id) { client_.call(def::newsDetails, "news/" + segment(id) + ".json", token()); }

// ---- multiplayer and matches ----

void Multiplayer::setListener(CloudListener l) { client_.setSlotListener(Slot::Multiplayer, std::move(l), "multiplayer"); }

void Multiplayer::poll(const std::string& playerId) {
    // Straight to the service, without the builders' authorization and debug log.
    auto done = [&c = client_](const platform::net::HttpResult& r) {
        // As call() is not involved, the event is put together by hand. On failure the body is
        // withheld, so a listener does not mistake an error page for a message.
        CloudEvent e{"multiplayer", def::mpPoll.type, r.error, r.failed() ? "" : r.body};
        c.deliver(Slot::Multiplayer, e);
    };
    // The final false switches the authorization off. The player is identified by player_id alone;
    // no session token goes along.
    client_.send(Builder::Get, "receive.json", Params().add("player_id", playerId).text(), done, false);
}

void Multiplayer::getAllMatches() { client_.call(def::mpGetAllMatches, "matches.json", token()); }
void Multiplayer::newMatch() { client_.call(def::mpNewMatch, "matches.json", token()); }
void Multiplayer::findMatch(const std::string& id) { client_.call(def::mpFindMatch, "matches/" + segment(id) + ".json", token()); }
void Multiplayer::deleteMatch(const std::string& id) {
    client_.call(def::mpDeleteMatch, "matches/" + segment(id) + ".json", token());
}
void Multiplayer::addPlayerToGroup(const std::string& userId, const std::string& groupId, const std::string& matchId) {
    // Inside this method matchId is the string parameter, which hides the helper function of the
    // same name; the id is used as given and not looked up in a record.
    client_.call(def::mpAddPlayerToGroup, "matches/" + segment(matchId) + "/add_player_to_group.json",
                 token().add("user_id", userId).add("group_id", groupId));
}

namespace {
// Builds the address of one action on a match. The tail brings its own leading slash: a match with
// the id "a7" and "/stop.json" give "matches/a7/stop.json".
std::string matchPath(const Record& match, const char* tail) { return "matches/" + segment(matchId(match)) + tail; }
}  // namespace

void Match::resign(const Record& m, const Text& alert) {
    client_.call(def::matchResign, matchPath(m, "/resign.json"), token().add("user_alert", alert));
}
void Match::start(const Record& m) { client_.call(def::matchStart, matchPath(m, "/start.json"), token()); }
void Match::stop(const Record& m) { client_.call(def::matchStop, matchPath(m, "/stop.json"), token()); }
void Match::addPlayer(const Record& m, const std::string& userId, const Text& alert) {
    client_.call(def::matchAddPlayer, matchPath(m, "/add_player.json"),
                 token().add("user_id", userId).add("user_alert", alert));
}
void Match::addRandomPlayer(const Record&, const Text& alert, const Text& matchType) {
    // The record passed in is not read, which is why its parameter has no name: the path is fixed
    // and holds no match id.
    client_.call(def::matchAddRandomPlayer, "matches/random_match_up.json",
                 token().add("match_type", matchType).add("user_alert", alert));
}
void Match::removePlayer(const Record& m, const std::string& playerId) {
    client_.call(def::matchRemovePlayer, matchPath(m, "/remove_player.json"), token().add("player_id", playerId));
}
void Match::acceptChallenge(const Record& m, const Text& alert) {
    client_.call(def::matchAccept, matchPath(m, "/accept_request.json"), token().add("user_alert", alert));
}
void Match::declineChallenge(const Record& m) {
    client_.call(def::matchDecline, matchPath(m, "/reject_request.json"), token());
}
void Match::submitMove(const Record& m, const Record& move) {
    // The move's content is sent as base64, so "hi" travels as "aGk=" and getRecentMoves() has to
    // undo it; the two must change together. A move without moveContent is encoded as empty text.
    client_.call(def::matchSubmitMove, matchPath(m, "/move.json"),
                 token()
                     .addField("group_id", move, "targetGroup")
                     .addField("target_user_id", move, "targetUser")
                     .addField("user_alert", move, "userAlert")
                     .add("content", base64Encode(fieldText(move, "moveContent").value_or(""))));
}
void Match::getRecentMoves(const Record& m, std::optional<int> count) {
    auto decode = [](const platform::net::HttpResult& r, CloudEvent& e) {
        if (r.failed()) return;
        auto moves = decodeAnswer(r.body);
        // Each test protects the one after it, so that an answer of another shape is neither
        // altered by operator[] nor makes get<std::string>() throw.
        if (!moves.is_array() || moves.empty() || !moves[0].is_object() || !moves[0].contains("content") ||
            !moves[0]["content"].is_string()) {
            return;  // nothing to decode: the body goes on as it came
        }
        // Only the first entry is decoded; the content of any further moves reaches the listener
        // still in base64.
        moves[0]["content"] = base64Decode(moves[0]["content"].get<std::string>());
        // Decoded content can hold bytes that are not valid UTF-8, on which dump() throws by
        // default. With the replace handler they become replacement characters and the event still
        // goes out. The -1 keeps the JSON on one line.
        e.response = moves.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    client_.call(def::matchRecentMoves, matchPath(m, "/get_recent_moves.json"),
                 token().add("criteria", "all").add("move_count", number(count)), decode);
}
void Match::nudgeUser(const Record& m, const Text& alert, const Text& payload) {
    client_.call(def::matchNudge, matchPath(m, "/nudge.json"), token().add("user_alert", alert).add("payload", payload));
}

}  // namespace stallora::cloud
