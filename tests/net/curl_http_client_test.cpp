/*
 * Runs the curl client against a local recording server, and the scripted client with no network
 * at all. Requests are queued with send, and their completions are delivered while the test polls,
 * so each test must keep polling until its callback has run. The curl tests separate a completed
 * request, whatever its status, from a network failure, which carries an error text and an empty
 * body. They also fix the limits on time, size and redirects, the order of completions, and what
 * becomes of requests when the client is destroyed.
 */
#include "platform/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "common/poll_until.h"
#include "common/recording_server.h"
#include "platform/net/scripted_http_client.h"

namespace stallora::platform::net {
namespace {

using test::Reply;

// The server is declared before the client, so it is destroyed after it and outlives the client's
// open connections.
struct CurlClientTest : ::testing::Test {
    test::RecordingServer server;
    // The third value is the largest body accepted, in bytes; the size test below depends on it
    // being 1024.
    HttpLimits limits{2'000, 2'000, 1024, 5};
    std::unique_ptr<CurlHttpClient> http = std::make_unique<CurlHttpClient>(limits);

    // Turns the callback into a return value by polling until it has run. If it never does, the
    // caller gets a result with the error "no completion" instead of an empty optional.
    HttpResult fetch(HttpRequest request) {
        std::optional<HttpResult> out;
        http->send(std::move(request), [&](const HttpResult& r) { out = r; });
        EXPECT_TRUE(test::pollUntil(*http, [&] { return out.has_value(); }));
        return out.value_or(HttpResult{"no completion", "", 0});
    }
    HttpRequest get(const std::string& path) { return {"GET", server.baseUrl("") + path, {}, std::nullopt}; }
};

TEST_F(CurlClientTest, SendsMethodHeadersAndBodyExactly) {
    server.setScript([](const test::RecordedRequest& r) { return Reply{201, "got " + r.method}; });
    struct Case {
        const char* method;
        std::optional<std::string> body;
    };
    // The cases include a POST with an empty body and requests with no body at all; the server
    // sees "" for both. The escapes and the plus sign in the first body must arrive unchanged, not
    // encoded a second time.
    for (const Case& c : {Case{"POST", std::string("a=1&b=%C3%A9+x")}, Case{"POST", std::string()},
                          Case{"PUT", std::nullopt}, Case{"DELETE", std::nullopt}, Case{"GET", std::nullopt}}) {
        SCOPED_TRACE(c.method);
        // Forgets the previous case's request, so the count of one below also shows that nothing
        // was sent twice.
        server.clear();
        HttpResult r = fetch({c.method, server.baseUrl("") + "/g/x.php?k=v", {"Authorization: Basic QQ==", "X-One: 1"}, c.body});
        EXPECT_FALSE(r.failed()) << r.error;
        EXPECT_EQ(r.body, std::string("got ") + c.method);
        EXPECT_EQ(r.status, 201);
        auto seen = server.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].method, c.method);
        EXPECT_EQ(seen[0].target, "/g/x.php?k=v");
        EXPECT_EQ(seen[0].authorization, "Basic QQ==");
        EXPECT_EQ(seen[0].body, c.body.value_or(""));
    }
}

// failed() speaks only of the transport. A 500 is a completed request with its body kept, so
// callers must look at the status themselves.
TEST_F(CurlClientTest, AnyStatusWithABodyIsACompletedRequest) {
    server.setScript([](const test::RecordedRequest&) { return Reply{500, "erro: broken"}; });
    HttpResult r = fetch(get("/x"));
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.body, "erro: broken");
    EXPECT_EQ(r.status, 500);
}

TEST_F(CurlClientTest, ClosedPortIsANetworkFailure) {
    HttpResult r = fetch({"GET", "http://127.0.0.1:" + std::to_string(test::closedPort()) + "/x", {}, std::nullopt});
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.body.empty());
}

TEST_F(CurlClientTest, ServerThatNeverAnswersTimesOut) {
    // Replaces the fixture's client with one that has shorter limits, so the failure comes sooner.
    http = std::make_unique<CurlHttpClient>(HttpLimits{1'000, 300, 1024, 5});
    server.setScript([](const test::RecordedRequest&) { return Reply::hanging(); });
    HttpResult r = fetch(get("/hang"));
    EXPECT_TRUE(r.failed());
    // Matched without its first letter, so the message passes with either "Timed" or "timed".
    EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
    EXPECT_TRUE(r.body.empty());
}

// The cap is inclusive: 1024 bytes pass and 1025 fail. On failure the part already received is
// dropped, so the body is empty rather than cut short.
TEST_F(CurlClientTest, BodyAboveTheCapIsANetworkFailure) {
    struct Case {
        std::size_t size;
        bool fails;
    };
    for (const Case& c : {Case{1024, false}, Case{1025, true}, Case{200'000, true}}) {
        SCOPED_TRACE(c.size);
        server.setScript([&](const test::RecordedRequest&) { return Reply{200, std::string(c.size, 'x')}; });
        HttpResult r = fetch(get("/big"));
        EXPECT_EQ(r.failed(), c.fails) << r.error;
        EXPECT_EQ(r.body.size(), c.fails ? 0u : c.size);
        if (c.fails) {
            EXPECT_NE(r.error.find("larger than 1024"), std::string::npos) << r.error;
        }
    }
}

TEST_F(CurlClientTest, RedirectsAreFollowedOnlyWithinTheSameOrigin) {
    // The same server under another host name. The port is equal, so only the name makes it a
    // different origin, and a followed redirect would still be recorded here.
    const std::string otherHost = "http://localhost:" + std::to_string(server.port()) + "/elsewhere";
    server.setScript([&](const test::RecordedRequest& r) {
        if (r.target == "/same") return Reply{303, "moved", "/target"};
        if (r.target == "/other") return Reply{302, "moved away", otherHost};
        if (r.target == "/loop") return Reply{307, "again", "/loop"};
        return Reply{200, "arrived by " + r.method};
    });

    HttpRequest post{"POST", server.baseUrl("") + "/same", {}, std::string("a=1")};
    HttpResult same = fetch(post);
    // A 303 makes the client repeat the request as a GET, so the POST arrives at /target with its
    // method changed.
    EXPECT_EQ(same.body, "arrived by GET");

    // A redirect to another origin is not an error: the 302 itself is handed back with its own
    // body.
    HttpResult other = fetch(get("/other"));
    EXPECT_FALSE(other.failed());
    EXPECT_EQ(other.status, 302);
    EXPECT_EQ(other.body, "moved away");

    // Endless redirects, unlike a refused one, end as a failure.
    HttpResult loop = fetch(get("/loop"));
    EXPECT_TRUE(loop.failed());
    EXPECT_EQ(loop.error, "too many redirects");

    for (const auto& r : server.requests()) EXPECT_NE(r.target, "/elsewhere");
}

TEST_F(CurlClientTest, CompletionMaySendTheNextRequest) {
    server.setScript([](const test::RecordedRequest& r) { return Reply{200, r.target}; });
    std::vector<std::string> bodies;
    // The second send happens inside a completion, that is, during poll, so the client must accept
    // new requests while it is delivering results.
    http->send(get("/first"), [&](const HttpResult& r) {
        bodies.push_back(r.body);
        http->send(get("/second"), [&](const HttpResult& r2) { bodies.push_back(r2.body); });
    });
    ASSERT_TRUE(test::pollUntil(*http, [&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"/first", "/second"}));
    EXPECT_EQ(http->pending(), 0u);
}

// The slow request is sent first but held until the fast one has completed. If the client ran its
// requests one after another, the fast one would never finish and the wait would fail.
TEST_F(CurlClientTest, CompletionsComeInArrivalOrderNotSendingOrder) {
    std::promise<void> release;
    // A shared future can be copied, which the script needs because it captures the future by
    // value.
    auto released = release.get_future().share();
    server.setScript([released](const test::RecordedRequest& r) {
        if (r.target == "/slow") released.wait();  // held until the test has the fast answer
        return Reply(200, r.target);
    });
    std::vector<std::string> order;
    http->send(get("/slow"), [&](const HttpResult& r) { order.push_back(r.body); });
    http->send(get("/fast"), [&](const HttpResult& r) {
        order.push_back(r.body);
        release.set_value();
    });
    ASSERT_TRUE(test::pollUntil(*http, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/fast", "/slow"}));
}

// A refusal is held as a pending request and delivered by poll, so the callback never runs inside
// the call that made it.
TEST_F(CurlClientTest, RefusalArrivesFromTheNextPollNotAtOnce) {
    std::optional<HttpResult> out;
    http->failLater("refused", [&](const HttpResult& r) { out = r; });
    EXPECT_FALSE(out.has_value());
    EXPECT_EQ(http->pending(), 1u);
    http->poll();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->error, "refused");
}

TEST_F(CurlClientTest, DestroyingTheClientDropsUnfinishedRequests) {
    server.setScript([](const test::RecordedRequest&) { return Reply::hanging(); });
    bool called = false;
    http->send(get("/hang"), [&](const HttpResult&) { called = true; });
    // One poll with the request still unanswered, then the client goes; its callback must not run
    // during destruction.
    http->poll();
    http.reset();
    EXPECT_FALSE(called);
}

// Results are queued by answer and fail and delivered by poll in that order, so b comes before a
// although a was sent first. A request can be answered once: the second answer for /a returns
// false. sent() still counts both after delivery.
TEST(ScriptedHttpClient, AnswersInAnyOrderFromPoll) {
    ScriptedHttpClient http;
    std::vector<std::string> got;
    http.send({"GET", "http://h/a", {}, std::nullopt}, [&](const HttpResult& r) { got.push_back("a:" + r.body); });
    http.send({"GET", "http://h/b", {}, std::nullopt}, [&](const HttpResult& r) { got.push_back("b:" + r.error); });
    EXPECT_TRUE(http.fail("/b", "down"));
    EXPECT_TRUE(http.answer("/a", "hello"));
    EXPECT_FALSE(http.answer("/a", "again"));
    EXPECT_TRUE(got.empty());
    http.poll();
    EXPECT_EQ(got, (std::vector<std::string>{"b:down", "a:hello"}));
    EXPECT_EQ(http.sent().size(), 2u);
    EXPECT_EQ(http.pending(), 0u);
}

}  // namespace
}  // namespace stallora::platform::net
