// Every call of the client against the recording server: the exact method, URL,
// authorization, body and the event it delivers.
#include <functional>

#include "cloud_fixture.h"

namespace stallora::cloud::test {
namespace {

// Drives a table of client calls through one loop and compares the request that reached the
// recording server, and the event that came back, with literal values. cases() builds the table
// once, and the test walks it with one client, one server and one event list. The loop empties
// both records and sets the same session token before each row, so no row depends on the one
// before it. The scripted answer repeats the request's target, which ties the event's response to
// the request that caused it. A call from a new family also needs its listener set before the
// loop.
struct CallCase {
    // Shown by SCOPED_TRACE when a check fails. All rows share the same assertion lines, so this
    // text is what tells them apart.
    const char* label;
    // Gets the client as an argument and captures nothing, because the table is static and
    // outlives the fixture's client.
    std::function<void(CloudClient&)> invoke;
    // Compared with the recorded verb. The loop picks the content type it expects from the
    // recorded verb, not from this field.
    const char* method;
    // Path and query exactly as sent, with the "/g" of the base address in front. It is compared
    // as one string, so parameter order, escapes and a bare trailing "?" all count. GET, PUT and
    // DELETE carry their parameters here.
    const char* target;
    const char* body;  // the form body of a POST; "" otherwise
    // The event's family. It need not match the member that was called: chatRoom calls deliver
    // "chat", and match calls deliver "multiplayer".
    const char* name;
    // The event's type, which can differ from the method's name: updateProfileFix delivers
    // "updateProfile", and getProfile delivers "getUserProfile" with an id but "getProfile"
    // without one. The value "poll" also switches the headers the loop expects, so another row
    // with that type would get the same treatment.
    const char* type;
};

// Reads as {"data":{"_id":"m1"}}. Match calls take the whole record and find the id under
// data._id, which is why paths such as /g/matches/m1/start.json contain m1. The addRandomPlayer
// row passes it too, but its expected request has no id.
const Record kMatch = {{"data", {{"_id", "m1"}}}};

// The session token of every case is "t k/1", sent form-encoded.
#define T "t+k%2F1"

// The expected strings are written out in encoded form rather than built with the client's own
// encoder, so an encoding mistake cannot hide on both sides. A space becomes "+", and ".", "-",
// "@" and "/" become percent escapes: "pw-1" is expected as pw%2D1. A move is Base64 text first
// and form-encoded second: "e4" becomes ZTQ= and then ZTQ%3D.
const std::vector<CallCase>& cases() {
    // Built on the first call and kept until the program ends. Rows are filled by position and
    // five neighbouring fields have the same type, so two swapped strings still compile and only
    // fail when the test runs. T is joined to the literals around it at compile time, so each
    // pointer refers to one whole literal.
    static const std::vector<CallCase> all = {
        // account and profile
        {"login user", [](CloudClient& c) { c.login({{"type", "user"}, {"userId", "u 1@x"}}); },
         "POST", "/g/get.php?mode=login", "login=u+1%40x", "authentication", "loggedIn"},
        {"login empty id", [](CloudClient& c) { c.login({{"type", "user"}, {"userId", ""}}); },
         "POST", "/g/get.php?mode=login", "login=", "authentication", "loggedIn"},
        {"login facebook",
         [](CloudClient& c) { c.login({{"type", "facebook"}, {"facebookId", "fb1"}, {"accessToken", "at.z"}}); },
         "POST", "/g/facebook_login.json", "facebook_id=fb1&access_token=at%2Ez", "authentication", "facebookLoggedIn"},
        {"getProfile user", [](CloudClient& c) { c.getProfile("u1"); },
         "GET", "/g/get.php?auth_token=" T "&mode=getProfile&userId=u1", "", "authentication", "getUserProfile"},
        {"getProfile all", [](CloudClient& c) { c.getProfile(); },
         "GET", "/g/get.php?auth_token=" T "&mode=getAllProfiles", "", "authentication", "getProfile"},
        {"registerUser full",
         [](CloudClient& c) {
             // The fields are given in another order than the expected body has them, so the
             // body's order comes from the client and not from the caller. Names change on the
             // way: displayName is sent as username, and firstName as first_name. A field that
             // isn't given leaves no empty parameter, as the shorter e-mail row shows.
             c.registerUser({{"password", "pw-1"}, {"fbusername", "fbu"}, {"email", "a@b.cd"}, {"lastName", "B"},
                             {"firstName", "A"}, {"displayName", "Ri Va"}});
         },
         "POST", "/g/set_v3.php",
         "mode=registerUser&username=Ri+Va&first_name=A&last_name=B&email=a%40b%2Ecd&fbusername=fbu&password=pw%2D1",
         "authentication", "registerUser"},
        {"registerUser e-mail", [](CloudClient& c) { c.registerUser({{"email", "a@b.cd"}, {"password", "p"}}); },
         "POST", "/g/set_v3.php", "mode=registerUser&email=a%40b%2Ecd&password=p", "authentication", "registerUser"},
        {"updateProfile",
         [](CloudClient& c) {
             // level3 must come before level13 in the query although it is given after it and
             // would sort after it as text. A zero and an empty string are values and are sent, as
             // level3=0 and "fbusername=". The keys type and username do not reach the request,
             // and point is renamed to points.
             c.updateProfile({{"type", "user"}, {"level13", 1}, {"level3", 0}, {"store_wok", 1}, {"totalScore", 5000},
                              {"point", 120}, {"email", "a b@c.d"}, {"fbusername", ""}, {"username", "not sent"}});
         },
         "PUT",
         "/g/set_v4.php?auth_token=" T "&fbusername=&email=a+b%40c%2Ed&points=120&totalScore=5000&store_wok=1"
         "&level3=0&level13=1&mode=updateProfile",
         "", "authentication", "updateProfile"},
        // The URL is kept by proxies and logs: a password given keeps its place, empty.
        {"updateProfile with a password",
         [](CloudClient& c) { c.updateProfile({{"type", "user"}, {"password", "hunter22"}, {"email", "a@b.c"}}); },
         "PUT", "/g/set_v4.php?auth_token=" T "&password=&email=a%40b%2Ec&mode=updateProfile", "", "authentication",
         "updateProfile"},
        {"updateBonusProfile", [](CloudClient& c) { c.updateBonusProfile({{"type", "user"}, {"point", 10500}}); },
         "PUT", "/g/set_v3.php?auth_token=" T "&points=10500&mode=updateBonusProfile", "", "authentication",
         "updateBonusProfile"},
        {"updateProfileFix",
         [](CloudClient& c) { c.updateProfileFix({{"totalScore", 9}, {"point", 8}, {"highScore", 7}}); },
         "PUT", "/g/set.php?auth_token=" T "&highScore=7&points=8&totalScore=9&mode=updateProfileFix", "",
         "authentication", "updateProfile"},
        {"registerDevice iPad", [](CloudClient& c) { c.registerDevice("d1", "iPad"); },
         "POST", "/g/devices.json", "auth_token=" T "&device_id=d1&platform=iOS", "authentication", "registerDevice"},
        {"registerDevice other", [](CloudClient& c) { c.registerDevice("d1", "Pixel"); },
         "POST", "/g/devices.json", "auth_token=" T "&device_id=d1&platform=Android", "authentication",
         "registerDevice"},
        {"unregisterDevice", [](CloudClient& c) { c.unregisterDevice("d/1"); },
         "DELETE", "/g/devices/d%2F1.json?auth_token=" T, "", "authentication", "unregisterDevice"},
        {"getDevices", [](CloudClient& c) { c.getDevices(); },
         "GET", "/g/devices.json?auth_token=" T, "", "authentication", "getDevices"},
        {"recoverPassword", [](CloudClient& c) { c.recoverPassword("a@b"); },
         "POST", "/g/users/forgot.json", "email=a%40b", "authentication", "recoverPassword"},
        {"getInfo", [](CloudClient& c) { c.getInfo(); },
         "GET", "/g/info.json?auth_token=" T, "", "authentication", "getInfo"},

        // leaderboards and discount
        {"leaderboards getAll", [](CloudClient& c) { c.leaderboards.getAll(); },
         "GET", "/g/get.php?auth_token=" T "&mode=leaderboards", "", "leaderboards", "getAll"},
        {"submitHighScore", [](CloudClient& c) { c.leaderboards.submitHighScore("5f1e", 980, "Ri Va"); },
         "POST", "/g/set.php?mode=submitHighScore&leaderboardID=5f1e", "auth_token=" T "&value=980&username=Ri+Va",
         "leaderboards", "submitHighScore"},
        {"getScores page", [](CloudClient& c) { c.leaderboards.getScores("lb", 2); },
         "GET", "/g/leaderboards/lb/scores.json?auth_token=" T "&page=2", "", "leaderboards", "getScores"},
        {"getScores", [](CloudClient& c) { c.leaderboards.getScores("lb"); },
         "GET", "/g/leaderboards/lb/scores.json?auth_token=" T, "", "leaderboards", "getScores"},
        {"getDiscount", [](CloudClient& c) { c.discount.getDiscount(); },
         "GET", "/g/get_v2.php?auth_token=" T "&mode=discount", "", "discount", "getAll"},

        // achievements, analytics
        {"achievements getAll", [](CloudClient& c) { c.achievements.getAll(); },
         "GET", "/g/achievements.json?", "", "achievements", "getAll"},
        {"achievements getDetails", [](CloudClient& c) { c.achievements.getDetails("a1"); },
         "GET", "/g/achievements/a1.json?auth_token=" T, "", "achievements", "getDetails"},
        {"achievements getUnlocked", [](CloudClient& c) { c.achievements.getUnlocked(); },
         "GET", "/g/achievements_user.json?auth_token=" T, "", "achievements", "getUnlocked"},
        {"achievements unlock", [](CloudClient& c) { c.achievements.unlock("a1"); },
         "POST", "/g/achievements/unlock/a1.json", "auth_token=" T, "achievements", "unlock"},
        {"achievements update", [](CloudClient& c) { c.achievements.update("a1", "50"); },
         "POST", "/g/achievements/unlock/a1.json", "auth_token=" T "&progress=50", "achievements", "update"},
        {"analytics submitEvent",
         [](CloudClient& c) { c.analytics.submitEvent({{"name", "menu"}, {"message", "hi there"}, {"event_type", "tap"}}); },
         "POST", "/g/analytic_events.json", "auth_token=" T "&event_type=tap&message=hi+there&name=menu", "analytics",
         "submitEvent"},

        // chat rooms
        {"chat new", [](CloudClient& c) { c.chatRoom.newChat("room"); },
         "POST", "/g/chats.json", "auth_token=" T "&name=room", "chat", "create"},
        {"chat delete", [](CloudClient& c) { c.chatRoom.deleteChat("c1"); },
         "DELETE", "/g/chats/c1.json?auth_token=" T, "", "chat", "delete"},
        {"chat sendMessage", [](CloudClient& c) { c.chatRoom.sendMessage("c1", "yo"); },
         "POST", "/g/chats/c1/send_message.json", "auth_token=" T "&content=yo", "chat", "sendMessage"},
        {"chat addUser", [](CloudClient& c) { c.chatRoom.addUser("u1", "c1"); },
         "POST", "/g/chats/c1/add_user.json", "auth_token=" T "&user_id=u1", "chat", "addUser"},
        {"chat removeUser", [](CloudClient& c) { c.chatRoom.removeUser("u1", "c1"); },
         "DELETE", "/g/chats/c1/remove_user.json?auth_token=" T "&user_id=u1", "", "chat", "removeUser"},
        {"chat getAll", [](CloudClient& c) { c.chatRoom.getAll(); },
         "GET", "/g/chats.json?auth_token=" T, "", "chat", "getAll"},
        {"chat getHistory", [](CloudClient& c) { c.chatRoom.getHistory("c1"); },
         "GET", "/g/chats/c1/get_recent_chats.json?auth_token=" T, "", "chat", "getHistory"},
        {"chat getUsers", [](CloudClient& c) { c.chatRoom.getUsers("c1"); },
         "GET", "/g/chats/c1/members.json?auth_token=" T, "", "chat", "getUsers"},

        // friends, news
        {"friends getAll", [](CloudClient& c) { c.friends.getAll(); },
         "GET", "/g/friends.json?auth_token=" T, "", "friends", "getAll"},
        {"friends add", [](CloudClient& c) { c.friends.add("f1"); },
         "POST", "/g/friends.json", "auth_token=" T "&friend_id=f1", "friends", "add"},
        {"friends remove", [](CloudClient& c) { c.friends.remove("u1"); },
         "DELETE", "/g/friends.json?auth_token=" T "&user_id=u1", "", "friends", "remove"},
        {"friends find", [](CloudClient& c) { c.friends.find("ri va"); },
         "GET", "/g/users/search.json?keyword=ri+va", "", "friends", "find"},
        {"news getAll", [](CloudClient& c) { c.news.getAll(); },
         "GET", "/g/news.json?auth_token=" T, "", "news", "getAll"},
        {"news getAllUnread", [](CloudClient& c) { c.news.getAllUnread(); },
         "GET", "/g/news/unread.json?auth_token=" T, "", "news", "getAllUnread"},
        {"news getDetails", [](CloudClient& c) { c.news.getDetails("n1"); },
         "GET", "/g/news/n1.json?auth_token=" T, "", "news", "getDetails"},

        // multiplayer and matches
        {"multiplayer poll", [](CloudClient& c) { c.multiplayer.poll("p1"); },
         "GET", "/g/receive.json?player_id=p1", "", "multiplayer", "poll"},
        {"multiplayer getAllMatches", [](CloudClient& c) { c.multiplayer.getAllMatches(); },
         "GET", "/g/matches.json?auth_token=" T, "", "multiplayer", "getAllMatches"},
        {"multiplayer newMatch", [](CloudClient& c) { c.multiplayer.newMatch(); },
         "POST", "/g/matches.json", "auth_token=" T, "multiplayer", "newMatch"},
        {"multiplayer findMatch", [](CloudClient& c) { c.multiplayer.findMatch("m1"); },
         "GET", "/g/matches/m1.json?auth_token=" T, "", "multiplayer", "findMatch"},
        {"multiplayer deleteMatch", [](CloudClient& c) { c.multiplayer.deleteMatch("m1"); },
         "DELETE", "/g/matches/m1.json?auth_token=" T, "", "multiplayer", "deleteMatch"},
        {"multiplayer addPlayerToGroup", [](CloudClient& c) { c.multiplayer.addPlayerToGroup("u1", "g1", "m1"); },
         "POST", "/g/matches/m1/add_player_to_group.json", "auth_token=" T "&user_id=u1&group_id=g1", "multiplayer",
         "addPlayerToGroup"},
        {"match resign alert", [](CloudClient& c) { c.match.resign(kMatch, "bye"); },
         "DELETE", "/g/matches/m1/resign.json?auth_token=" T "&user_alert=bye", "", "multiplayer", "resignMatch"},
        {"match resign", [](CloudClient& c) { c.match.resign(kMatch); },
         "DELETE", "/g/matches/m1/resign.json?auth_token=" T, "", "multiplayer", "resignMatch"},
        {"match start", [](CloudClient& c) { c.match.start(kMatch); },
         "POST", "/g/matches/m1/start.json", "auth_token=" T, "multiplayer", "start"},
        {"match stop", [](CloudClient& c) { c.match.stop(kMatch); },
         "POST", "/g/matches/m1/stop.json", "auth_token=" T, "multiplayer", "stop"},
        {"match addPlayer", [](CloudClient& c) { c.match.addPlayer(kMatch, "u1", "hi"); },
         "POST", "/g/matches/m1/add_player.json", "auth_token=" T "&user_id=u1&user_alert=hi", "multiplayer",
         "addPlayer"},
        {"match addRandomPlayer", [](CloudClient& c) { c.match.addRandomPlayer(kMatch, "hi", "duel"); },
         "POST", "/g/matches/random_match_up.json", "auth_token=" T "&match_type=duel&user_alert=hi", "multiplayer",
         "addRandomPlayer"},
        {"match removePlayer", [](CloudClient& c) { c.match.removePlayer(kMatch, "p1"); },
         "DELETE", "/g/matches/m1/remove_player.json?auth_token=" T "&player_id=p1", "", "multiplayer",
         "removePlayer"},
        {"match acceptChallenge", [](CloudClient& c) { c.match.acceptChallenge(kMatch, "ok"); },
         "POST", "/g/matches/m1/accept_request.json", "auth_token=" T "&user_alert=ok", "multiplayer",
         "acceptChallenge"},
        {"match declineChallenge", [](CloudClient& c) { c.match.declineChallenge(kMatch); },
         "DELETE", "/g/matches/m1/reject_request.json?auth_token=" T, "", "multiplayer", "declineChallenge"},
        {"match submitMove",
         [](CloudClient& c) { c.match.submitMove(kMatch, {{"moveContent", "e4"}, {"userAlert", "go"}, {"targetGroup", "g1"}}); },
         "POST", "/g/matches/m1/move.json", "auth_token=" T "&group_id=g1&user_alert=go&content=ZTQ%3D", "multiplayer",
         "submitMove"},
        {"match getRecentMoves", [](CloudClient& c) { c.match.getRecentMoves(kMatch, 5); },
         "GET", "/g/matches/m1/get_recent_moves.json?auth_token=" T "&criteria=all&move_count=5", "", "multiplayer",
         "getRecentMoves"},
        {"match nudgeUser", [](CloudClient& c) { c.match.nudgeUser(kMatch, "hey", std::string("{}")); },
         "POST", "/g/matches/m1/nudge.json", "auth_token=" T "&user_alert=hey&payload=%7B%7D", "multiplayer",
         "nudgeUser"},
    };
    // Hands out the static table itself, so the references the loop takes to its rows stay valid.
    return all;
}

#undef T

// One fixture serves the whole table. A failed ASSERT ends the test at that row and leaves the
// later rows unrun, while a failed EXPECT lets the loop go on.
TEST_F(CloudFixture, EveryCallSendsItsRequestAndDeliversItsEvent) {
    // A login counts as successful only with an answer like this one. The plain "done:" text would
    // be reported as a refused login with an empty response.
    const std::string loginAnswer = R"({"auth_token":"fresh"})";
    // Repeating the target makes each answer specific to its request: getDevices must deliver
    // "done:/g/devices.json?auth_token=t+k%2F1", so an answer handed to the wrong call would show.
    server.setScript([&](const RecordedRequest& r) {
        // Compares the whole target with its query, because get.php also serves calls that are no
        // login, such as mode=getProfile, and those must get the repeated target.
        const bool login = r.target == "/g/get.php?mode=login" || r.target == "/g/facebook_login.json";
        return Reply(200, login ? loginAnswer : "done:" + r.target);
    });
    // Supplies the keys behind kAuth and the listener that receives the "authentication" events.
    initClient();
    // Each family has its own listener slot, and an answer whose slot is empty is dropped, so a
    // missing line here makes the wait for that family's rows fail. The match calls need no line
    // of their own: they report to the multiplayer listener.
    client->leaderboards.setListener(recorder());
    client->discount.setListener(recorder());
    client->achievements.setListener(recorder());
    client->analytics.setListener(recorder());
    client->chatRoom.setListener(recorder());
    client->friends.setListener(recorder());
    client->news.setListener(recorder());
    client->multiplayer.setListener(recorder());

    for (const CallCase& c : cases()) {
        SCOPED_TRACE(c.label);
        // Both records must be empty before the call, since the checks below ask for exactly one
        // request and one event from this row.
        server.clear();
        events.clear();
        // Adopting a session token sends nothing and delivers no event, so it can follow the
        // clearing without spoiling the counts. It also replaces the token "fresh" that a login
        // row leaves behind. The space and the slash in the token prove that it is encoded
        // wherever it is sent.
        ASSERT_TRUE(client->login({{"type", "session"}, {"authToken", "t k/1"}}));
        // Only starts the request. The event comes later, during the wait.
        c.invoke(*client);
        // Stops the test when nothing arrives, because the checks below index the first event.
        ASSERT_TRUE(waitForEvents(1));
        auto seen = server.requests();
        // Guards seen[0] and also catches a call that sends its request twice.
        ASSERT_EQ(seen.size(), 1u);
        const RecordedRequest& r = seen[0];
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(r.body, c.body);
        // Wrapped in a string so that the text is compared and not the pointers. The poll call
        // goes out without the authorization header and, as its target shows, without the session
        // token.
        const bool direct = std::string(c.type) == "poll";
        EXPECT_EQ(r.authorization, direct ? "" : kAuth);
        // A PUT counts as a form although its parameters travel in the URL and its body is empty.
        // GET and DELETE are expected to name no content type.
        const bool form = !direct && (r.method == "POST" || r.method == "PUT");
        EXPECT_EQ(r.contentType, form ? "application/x-www-form-urlencoded" : "");

        // Having waited for one event does not rule out a second, so the count is checked again
        // here.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_EQ(events[0].type, c.type);
        EXPECT_EQ(events[0].error, "");
        // Must name the same targets as the script above. If a login is added in one place only,
        // the response check for its row fails.
        const bool isLogin = r.target == "/g/get.php?mode=login" || r.target == "/g/facebook_login.json";
        // The listener gets the answer's text unchanged. This holds for getRecentMoves too: it
        // decodes moves inside a JSON answer, and the "done:" text is not JSON, so it passes
        // through.
        EXPECT_EQ(events[0].response, isLogin ? loginAnswer : "done:" + r.target);
    }
}

}  // namespace
}  // namespace stallora::cloud::test
