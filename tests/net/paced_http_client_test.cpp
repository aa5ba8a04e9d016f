// The game's paced HTTP client: answers numbered by the order their requests went out, held by a
// replay until the frame its recording names, and let go when the replay has left its recording.
#include <gtest/gtest.h>

#include "platform/net/paced_http_client.h"
#include "platform/net/scripted_http_client.h"

namespace stallora::platform::net {
namespace {

// Puts the paced client in front of a scripted one, so a test decides by hand when an answer
// arrives and what the clock reads. The callbacks only append to the vectors below, whose order
// the tests then compare.
class PacedHttpClientTest : public ::testing::Test {
protected:
    void send(const std::string& path) {
        paced.send({"GET", "http://127.0.0.1/" + path, {}, std::nullopt},
                   [this, path](const HttpResult&) { completed.push_back(path); });
    }
    // The clock is a lambda reading `now`, so a test moves a running replay on by assigning that
    // field. The long default patience keeps tests about order from giving up on an answer.
    void replay(std::vector<AnswerTime> schedule, int patienceMs = 60'000) {
        paced.replay(std::move(schedule), [this] { return now; }, [this](const std::string& why) { lost.push_back(why); },
                     patienceMs);
    }

    ScriptedHttpClient inner;
    // Built from `inner`, which therefore has to be declared before it.
    PacedHttpClient paced{inner};
    Millis now = 0;
    std::vector<std::string> completed, lost;
    std::vector<std::uint64_t> heard;
};

TEST_F(PacedHttpClientTest, ARecordingNumbersAnswersByTheirRequestsOrder) {
    paced.record([this](std::uint64_t n) { heard.push_back(n); });
    send("a");
    send("b");
    inner.answer("/b", "{}");
    paced.poll();
    inner.answer("/a", "{}");
    paced.poll();
    // Request a went out first and is number 1, b is 2; b is answered first, so the recording
    // hears 2, 1.
    EXPECT_EQ(heard, (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(completed, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(paced.pending(), 0u);
}

TEST_F(PacedHttpClientTest, AReplayHandsEachAnswerOverOnItsFrameInTheRecordedOrder) {
    // Each entry is a frame time and a request number: b then a at 100, c at 250.
    replay({{100, 2}, {100, 1}, {250, 3}});
    send("a");
    send("b");
    send("c");
    inner.answer("/a", "{}");
    inner.answer("/c", "{}");
    inner.answer("/b", "{}");
    paced.poll();
    EXPECT_TRUE(completed.empty()) << "all here, none due yet";
    EXPECT_EQ(paced.pending(), 3u);
    now = 100;
    paced.poll();
    EXPECT_EQ(completed, (std::vector<std::string>{"b", "a"}));
    // One short of the 250 that c is due at, so the answer stays held.
    now = 249;
    paced.poll();
    EXPECT_EQ(completed.size(), 2u);
    now = 250;
    paced.poll();
    EXPECT_EQ(completed.back(), "c");
    EXPECT_TRUE(lost.empty());
}

TEST_F(PacedHttpClientTest, AnswersTheRecordingDoesNotListAreKeptBack) {
    // Only request 1 is listed, so b stays pending although its answer came first.
    replay({{10, 1}});
    send("a");
    send("b");
    inner.answer("/b", "{}");
    inner.answer("/a", "{}");
    now = 20;
    paced.poll();
    paced.poll();
    EXPECT_EQ(completed, (std::vector<std::string>{"a"}));
    EXPECT_EQ(paced.pending(), 1u);
}

TEST_F(PacedHttpClientTest, LeavingTheRecordingSaysWhyOnceAndLetsAnswersFlow) {
    struct Case {
        const char* what;
        std::vector<AnswerTime> schedule;
        int patienceMs;
        const char* why;
    };
    // Number 5 is not among the two requests sent; in the second case patience 0 gives up at the
    // first poll that finds request 1 due and unanswered.
    const Case cases[] = {
        {"an answer to a request never made", {{10, 5}}, 60'000, "a request this run has not made"},
        {"an answer that does not come", {{10, 1}}, 0, "did not come"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completed.clear();
        lost.clear();
        replay(c.schedule, c.patienceMs);
        send("a");
        send("b");
        inner.answer("/b", "{}");
        now = 10;
        paced.poll();
        ASSERT_EQ(lost.size(), 1u);
        EXPECT_NE(lost[0].find(c.why), std::string::npos) << lost[0];
        EXPECT_FALSE(paced.replaying());
        // The poll that gives up also hands over b, which had been waiting.
        EXPECT_EQ(completed, (std::vector<std::string>{"b"}));
        inner.answer("/a", "{}");
        paced.poll();
        EXPECT_EQ(completed, (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(lost.size(), 1u);
    }
}

}  // namespace
}  // namespace stallora::platform::net
