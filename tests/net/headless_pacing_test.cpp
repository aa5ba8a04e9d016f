// A headless run waits for the network in real time: an answer that takes a moment to come back
// must not find the game minutes further on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/recording_server.h"
#include "platform/automation/run_main.h"
#include "platform/net/http_client.h"

namespace stallora::platform {
namespace {

TEST(HeadlessPacing, TheClockFollowsRealTimeWhileARequestIsInFlight) {
    test::RecordingServer server;
    server.setScript([](const test::RecordedRequest&) {
        // The server's own latency, on its thread: the game's clock is what is under test.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return test::Reply(200, "late");
    });

    automation::LaunchOptions options;
    options.headless = true;
    options.runMs = 600000;  // ten minutes of game time if nothing held the clock back
    Millis answeredAt = -1;
    int status = automation::runLaunch(options, [&](automation::Launch& launch) {
        Runtime& rt = launch.runtime;
        rt.frames.add([](const FrameEvent&) {
            net::sharedHttpClient().poll();
            return false;
        }, kNoOwner);
        net::sharedHttpClient().send({"GET", server.baseUrl("/slow"), {"Connection: close"}, std::nullopt},
                                     [&rt, &answeredAt](const net::HttpResult& result) {
            EXPECT_EQ(result.body, "late");
            answeredAt = rt.clock.now();
            rt.quit();
        });
        return true;
    });

    EXPECT_EQ(status, 0);
    ASSERT_GE(answeredAt, 0);
    // Roughly the real 300 ms; flat-out frames would have run for many minutes of game time.
    EXPECT_LT(answeredAt, 20000);
}

}  // namespace
}  // namespace stallora::platform
