// The client's own behaviour: builders, listeners, failures, login, debug log, address policy.
#include <functional>
#include <optional>

#include "game/config.h"
#include "cloud_fixture.h"

namespace stallora::cloud::test {
namespace {

using platform::net::HttpResult;

// Observes the client from outside, through the requests the recording server saw, the events its
// listeners got and the diagnostic lines it wrote. A call starts work on an HTTP client, and
// results arrive while that HTTP client is polled, so the tests start calls, wait, and then look.
// Tests that expect diagnostic lines turn debugEnabled on first. Most tests use the fixture's
// client, while the network failure and refused address tests build their own. The last test works
// on the shared cloud() object and puts its configured address back.
TEST_F(CloudFixture, BuildersPlaceParametersAndHeadersByMethod) {
    initClient();
    std::vector<HttpResult> results;
    auto keep = [&](const HttpResult& r) { results.push_back(r); };
    client->sendGet("x.php", "", keep);
    client->sendPut("set.php", "a=1&b=2", keep);
    client->sendDelete("d.json", "", keep);
    client->sendPost("p.php?mode=m", "", keep);
    // All four requests are under way together, so the test waits for the full count before it
    // looks at any of them.
    ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return results.size() == 4; }));

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    // Requests may reach the server in any order. Sorting by verb gives the fixed order DELETE,
    // GET, POST, PUT that the indices below rely on.
    std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.method < b.method; });
    EXPECT_EQ(seen[0].method, "DELETE");
    EXPECT_EQ(seen[0].target, "/g/d.json?");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].target, "/g/x.php?");  // the "?" stays even without parameters
    EXPECT_EQ(seen[2].method, "POST");
    EXPECT_EQ(seen[2].target, "/g/p.php?mode=m");
    EXPECT_EQ(seen[2].body, "");
    EXPECT_EQ(seen[3].method, "PUT");
    EXPECT_EQ(seen[3].target, "/g/set.php?a=1&b=2");
    EXPECT_EQ(seen[3].body, "");  // a PUT's parameters travel only in the URL
    EXPECT_EQ(seen[3].contentType, "application/x-www-form-urlencoded");
    for (const auto& r : seen) EXPECT_EQ(r.authorization, kAuth);
}

// A call without init still sends the header, built from empty keys, instead of leaving it out or
// failing. It needs no listener because sendGet takes its own callback.
TEST_F(CloudFixture, CallBeforeInitAuthorizesWithEmptyKeys) {
    std::optional<HttpResult> result;
    client->sendGet("x.php", "", [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return result.has_value(); }));
    EXPECT_EQ(server.requests().at(0).authorization, "Basic Og==");
}

// The listener is looked up when the answer is delivered, not when the call is made. The second
// init runs before anything is polled, so the request is certainly still open when the listener
// changes.
TEST_F(CloudFixture, AnswerReachesTheListenerRegisteredWhenItArrives) {
    std::vector<std::string> first, second;
    client->init("ak", "sk", [&](const CloudEvent& e) { first.push_back(e.type); });
    client->getProfile("u1");
    client->init("ak", "sk", [&](const CloudEvent& e) { second.push_back(e.type); });
    // Waits until nothing is open instead of waiting for an event, so a delivery to the wrong
    // listener would be noticed too.
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"getUserProfile"});
}

TEST_F(CloudFixture, InitWithoutListenerKeepsTheOldOne) {
    client->debugEnabled = true;
    initClient();
    // The two halves of init are independent: the new keys are taken even though the missing
    // listener leaves the old one in place.
    client->init("ak2", "sk2");
    EXPECT_TRUE(hasLine("Kestrane Cloud: You must provide a listener to the cloud.init call."));
    client->getInfo();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].type, "getInfo");
    EXPECT_EQ(server.requests().at(0).authorization, "Basic " + std::string("YWsyOnNrMg=="));  // new keys
}

// Each of the three calls would write a line with the debug log on. Turning the log off silences
// the lines only: login still returns false.
TEST_F(CloudFixture, DiagnosticLinesOnlyWithTheDebugLog) {
    client->init("ak", "sk");
    client->leaderboards.setListener({});
    EXPECT_FALSE(client->login({}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(CloudFixture, SetListenerWithoutListenerKeepsTheSlot) {
    client->debugEnabled = true;
    // The families are different types, so each setListener is wrapped in a function to let one
    // loop drive them.
    struct Case {
        const char* family;
        std::function<void(CloudListener)> set;
    };
    const Case cases[] = {
        {"discount", [&](CloudListener l) { client->discount.setListener(l); }},
        {"leaderboards", [&](CloudListener l) { client->leaderboards.setListener(l); }},
        {"achievements", [&](CloudListener l) { client->achievements.setListener(l); }},
        {"analytics", [&](CloudListener l) { client->analytics.setListener(l); }},
        {"chatRoom", [&](CloudListener l) { client->chatRoom.setListener(l); }},
        {"friends", [&](CloudListener l) { client->friends.setListener(l); }},
        {"news", [&](CloudListener l) { client->news.setListener(l); }},
        {"multiplayer", [&](CloudListener l) { client->multiplayer.setListener(l); }},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.set(recorder());
        // The slot is filled first, so the empty listener has something it could wrongly erase.
        // Exactly one line is expected from the pair, which also shows that setting a real
        // listener writes nothing.
        c.set({});
        EXPECT_EQ(lines, std::vector<std::string>{std::string("Kestrane Cloud: You must provide a listener to the cloud.") +
                                                  c.family + ".setListener call."});
    }
    // Proves that the slot survived: the event can only arrive through the listener set before the
    // empty one. News stands for the other families here.
    client->news.getAll();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(events[0].name, "news");
}

TEST_F(CloudFixture, AnswerWithoutAListenerIsDropped) {
    initClient();
    client->discount.getDiscount();
    // No event will come, so the test waits for the request to finish. The listener given to init
    // does not step in for a family without one.
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CloudFixture, NetworkFailuresArriveAsEventsWithErrorAndNoResponse) {
    // A separate HTTP client with small limits, so the failures come quickly and the fixture's own
    // client keeps its settings. The oversized row sends 65 bytes, one more than the 64 given
    // here.
    platform::net::CurlHttpClient quick(platform::net::HttpLimits{1'000, 300, 64, 5});
    struct Case {
        const char* label;
        std::string url;
        Reply reply;
    };
    // The closed port row never reaches the server, so its reply is only a filler.
    const Case cases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(stallora::test::closedPort()) + "/g", Reply()},
        {"never answers", server.baseUrl(), Reply::hanging()},
        {"oversized body", server.baseUrl(), Reply(200, std::string(65, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.setScript([&](const RecordedRequest&) { return c.reply; });
        // Built anew for each row because the address is fixed at construction. It is declared
        // after the HTTP client it uses and so is destroyed before it.
        CloudClient own(quick, c.url);
        own.debugEnabled = true;
        lines.clear();
        own.setLineSink([this](const std::string& l) { lines.push_back(l); });
        events.clear();
        own.init("ak", "sk", recorder());
        own.getProfile("u1");
        // Polls the HTTP client this row's calls run on. Polling the fixture's one would never
        // bring the event.
        ASSERT_TRUE(stallora::test::pollUntil(quick, [&] { return !events.empty(); }));
        EXPECT_EQ(events[0].type, "getUserProfile");
        // The wording depends on the cause, so only its presence is checked here. The line check
        // below then ties the logged text to the event's text.
        EXPECT_FALSE(events[0].error.empty());
        EXPECT_EQ(events[0].response, "");
        EXPECT_TRUE(hasLine("Kestrane Cloud: Network Error"));
        EXPECT_TRUE(hasLine("Kestrane Cloud: Error: " + events[0].error));
    }
}

TEST_F(CloudFixture, LoginRefusesBadParametersWithoutSending) {
    client->debugEnabled = true;
    initClient();
    const std::string noType = "Kestrane Cloud: You have to provide a type parameter. Type can be user, facebook or session.";
    const std::string badType = "Kestrane Cloud: The valid values of the type parameter are user, facebook or session.";
    const std::string noUser = "Kestrane Cloud: You need to provide the user id (userId) field in the params table.";
    const std::string noFacebook =
        "Kestrane Cloud: You need to provide the user facebook id (facebookId) and facebook access token "
        "(accessToken) fields in the params table.";
    struct Case {
        Record params;
        std::string line;
    };
    // A null record, an empty object, a null type and a missing type all count as no type given. A
    // number or "User" counts as a wrong type, so the comparison respects case. The two facebook
    // rows each lack one field and get the same message.
    const Case cases[] = {
        {Record(), noType},
        {Record::object(), noType},
        {{{"type", nullptr}}, noType},
        {{{"userId", "u1"}}, noType},
        {{{"type", "guest"}, {"userId", "u1"}}, badType},
        {{{"type", 5}}, badType},
        {{{"type", "User"}, {"userId", "u1"}}, badType},
        {{{"type", "user"}}, noUser},
        {{{"type", "facebook"}, {"facebookId", "1"}}, noFacebook},
        {{{"type", "facebook"}, {"accessToken", "a"}}, noFacebook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.dump());
        lines.clear();
        // The false return is the caller's only signal besides the log line, since a refused login
        // delivers no event.
        EXPECT_FALSE(client->login(c.params));
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        EXPECT_EQ(http.pending(), 0u);
    }
    // Gives anything wrongly queued a chance to be delivered before the final checks.
    http.poll();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(CloudFixture, SessionLoginAdoptsTheTokenSilently) {
    initClient();
    EXPECT_TRUE(client->login({{"type", "session"}, {"authToken", "s1"}}));
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_EQ(client->getAuthToken(), "s1");
    // The flag reports a login the server has answered. Adopting a token does not set it, although
    // later calls send that token.
    EXPECT_FALSE(client->loggedIn());
    client->getInfo();
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/g/info.json?auth_token=s1");
}

TEST_F(CloudFixture, LoginAnswersSetTheTokenOrCarryTheRefusal) {
    client->debugEnabled = true;
    initClient();
    std::string answer;
    // Reads answer by reference, so loginWith can change the next reply without setting a new
    // script.
    server.setScript([&](const RecordedRequest&) { return Reply(200, answer); });
    auto loginWith = [&](std::string body) {
        answer = std::move(body);
        events.clear();
        lines.clear();
        // True means that the request was started, not that the login succeeded: the refused
        // logins below return true as well.
        EXPECT_TRUE(client->login({{"type", "user"}, {"userId", "u1"}}));
        EXPECT_TRUE(waitForEvents(1));
        // Returns a copy, because the next login clears the list. The wait above does not stop the
        // lambda when it fails, so at() is used to throw on an empty list instead of reading past
        // it.
        return events.at(0);
    };

    CloudEvent refused = loginWith(R"({"errors":["unknown user","other"]})");
    EXPECT_EQ(refused.type, "loggedIn");
    // Only the first entry of errors becomes the event's error, and the response is left empty.
    // The log line keeps the full answer.
    EXPECT_EQ(refused.error, "unknown user");
    EXPECT_EQ(refused.response, "");
    EXPECT_FALSE(client->loggedIn());
    EXPECT_TRUE(hasLine(R"(Kestrane Cloud: Login Error: {"errors":["unknown user","other"]})"));

    const std::string ok = R"({"auth_token":"tok-123","user":"u1"})";
    CloudEvent success = loginWith(ok);
    EXPECT_EQ(success.error, "");
    EXPECT_EQ(success.response, ok);
    EXPECT_EQ(client->getAuthToken(), "tok-123");
    EXPECT_TRUE(client->loggedIn());
    EXPECT_TRUE(hasLine("Kestrane Cloud: User Logged In!"));
    EXPECT_TRUE(hasLine("Kestrane Cloud: Auth Token: ***"));
    for (const auto& l : lines) EXPECT_EQ(l.find("tok-123"), std::string::npos) << l;

    // A later refusal keeps the session of the earlier login.
    CloudEvent garbled = loginWith("<html>oops</html>");
    // An answer that is not JSON has no error text to pass on, so a fixed one is used.
    EXPECT_EQ(garbled.error, "login refused");
    EXPECT_EQ(garbled.response, "");
    EXPECT_EQ(client->getAuthToken(), "tok-123");
    EXPECT_TRUE(client->loggedIn());
}

TEST_F(CloudFixture, DebugLogShowsEachRequestWithSecretsMasked) {
    client->debugEnabled = true;
    initClient();
    ASSERT_TRUE(client->login({{"type", "session"}, {"authToken", "tok-9"}}));
    client->updateProfile({{"email", "a@b.c"}, {"password", "hunter22"}, {"point", 5}});
    client->sendPost("get.php?mode=login", "login=u1", {});
    // These are the lines of the two calls alone: the session login writes none, and nothing has
    // been polled yet, so no answer lines are mixed in. The password has lost its value already in
    // the request, while the token is only masked in the log.
    const std::vector<std::string> expected = {
        "Kestrane Cloud: \n----------------",
        "Kestrane Cloud: -- PUT Call ---",
        "Kestrane Cloud: Put URL: " + server.baseUrl(),
        "Kestrane Cloud: Put Path: set_v4.php",
        "Kestrane Cloud: Put Parameters: auth_token=***&password=&email=a%40b%2Ec&points=5&mode=updateProfile",
        "Kestrane Cloud: ----------------",
        "Kestrane Cloud: \nPut Request: " + server.baseUrl() +
            "/set_v4.php?auth_token=***&password=&email=a%40b%2Ec&points=5&mode=updateProfile",
        "Kestrane Cloud: \n----------------",
        "Kestrane Cloud: -- POST Call ---",
        "Kestrane Cloud: Post URL: " + server.baseUrl(),
        "Kestrane Cloud: Post Path: get.php?mode=login",
        "Kestrane Cloud: Post Parameters: login=u1",
        "Kestrane Cloud: ----------------",
        "Kestrane Cloud: \nPost Request: " + server.baseUrl() + "/get.php?mode=login",
    };
    EXPECT_EQ(lines, expected);

    server.setScript([](const RecordedRequest&) { return Reply(200, R"([{"password":"hunter22","totalScore":"1"}])"); });
    client->getProfile("u1");
    // The two events are the answers to updateProfile and getProfile. The direct sendPost was
    // given an empty callback and adds no event.
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_TRUE(hasLine(R"(Kestrane Cloud: User Profile: [{"password":"***","totalScore":"1"}])"));
    EXPECT_EQ(events.back().response, R"([{"password":"hunter22","totalScore":"1"}])");  // the listener gets it whole
    for (const auto& l : lines) {
        for (const char* secret : {"tok-9", "hunter22", "YWs6c2s", "Basic"}) {
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
        }
    }
}

TEST_F(CloudFixture, RefusedAddressFailsEveryCallWithoutSending) {
    auto insecure = makeClient("http://cloud.example.com/g");
    EXPECT_NE(insecure->addressRefusal(), "");
    insecure->init("ak", "sk", recorder());
    insecure->leaderboards.setListener(recorder());
    insecure->getProfile("u1");
    insecure->leaderboards.getAll();
    // The parameters are valid, so login returns true, and the refused address is reported through
    // the event like for the other calls.
    EXPECT_TRUE(insecure->login({{"type", "user"}, {"userId", "u1"}}));
    EXPECT_TRUE(events.empty());  // never at once: from the next poll, like any failure
    ASSERT_TRUE(waitForEvents(3));
    for (const auto& e : events) {
        EXPECT_EQ(e.error, insecure->addressRefusal()) << e.type;
        EXPECT_NE(e.error.find("allowInsecureHttp"), std::string::npos);
        EXPECT_EQ(e.response, "");
    }
    // The failures arrive in the order of the calls, which puts the login third.
    EXPECT_EQ(events[2].type, "loggedIn");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudFixture, ListenerMayReplaceItselfWhileItRuns) {
    std::vector<std::string> seen;
    client->init("ak", "sk", [&](const CloudEvent& e) {
        // Replaces the function that is running at this moment. The client has to keep the old one
        // alive until it returns, or the captured references used on the next line would be gone.
        client->init("ak", "sk", [&](const CloudEvent& e2) { seen.push_back("second " + e2.type); });
        seen.push_back("first " + e.type);  // this listener's own state is still there
    });
    client->getInfo();
    ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return seen.size() == 1; }));
    client->getDevices();
    ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first getInfo", "second getDevices"}));
}

TEST_F(CloudFixture, AnswerAfterTheClientIsGoneIsDropped) {
    initClient();
    client->getInfo();
    // The request is still open here. The HTTP client outlives the cloud client and finishes it,
    // so the callback must notice that its owner is gone.
    client.reset();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(events.empty());
}

TEST_F(CloudFixture, RecentMovesHaveTheFirstContentDecoded) {
    client->multiplayer.setListener(recorder());
    const Record match = {{"data", {{"_id", "m1"}}}};
    struct Case {
        std::string body, response;
    };
    // Only the first move's content is decoded: ZTQ= becomes e4, while ZTU= in the second stays
    // encoded. An empty list, text that is not JSON and a first move without content pass through
    // unchanged.
    const Case cases[] = {
        {R"([{"content":"ZTQ=","n":1},{"content":"ZTU="}])", R"([{"content":"e4","n":1},{"content":"ZTU="}])"},
        {"[]", "[]"},
        {"not json", "not json"},
        {R"([{"n":1}])", R"([{"n":1}])"},
    };
    for (const Case& c : cases) {
        events.clear();
        server.setScript([&](const RecordedRequest&) { return Reply(200, c.body); });
        client->match.getRecentMoves(match);
        ASSERT_TRUE(waitForEvents(1));
        EXPECT_EQ(events[0].response, c.response);
        EXPECT_EQ(events[0].type, "getRecentMoves");
    }
}

}  // namespace
}  // namespace stallora::cloud::test

namespace stallora::cloud {
namespace {

TEST(SharedCloud, TakesTheConfiguredAddress) {
    EXPECT_EQ(cloud().baseUrl(), game::config().cloudUrl);
    EXPECT_EQ(cloud().addressRefusal(), "");
    // The trailing slash is removed, so that joining a path does not produce two. With false as
    // the second argument a plain http address is stored but refused, while the https address
    // below is accepted under the same setting.
    configureCloud("http://cloud.example.com/g/", false);
    EXPECT_EQ(cloud().baseUrl(), "http://cloud.example.com/g");
    EXPECT_NE(cloud().addressRefusal(), "");
    configureCloud("https://cloud.example.com/g", false);
    EXPECT_EQ(cloud().addressRefusal(), "");
    // The object is shared by the whole process, so the configured address must return for later
    // tests. The checks above are all EXPECT, so a failed one still lets this line run.
    configureCloud(game::config().cloudUrl, game::config().allowInsecureHttp);
}

}  // namespace
}  // namespace stallora::cloud
