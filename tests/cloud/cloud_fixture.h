// A cloud client wired to a real HTTP client and a recording server on 127.0.0.1, with its
// console lines and events captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/cloud_client.h"
#include "common/poll_until.h"
#include "common/recording_server.h"

namespace stallora::cloud::test {

using stallora::test::RecordedRequest;
using stallora::test::Reply;

// "Basic " + Base64("ak:sk").
inline constexpr const char* kAuth = "Basic YWs6c2s=";

struct CloudFixture : ::testing::Test {
    stallora::test::RecordingServer server;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{2'000, 2'000, 64 * 1024, 5}};
    std::unique_ptr<CloudClient> client = makeClient(server.baseUrl());
    std::vector<std::string> lines;
    std::vector<CloudEvent> events;

    std::unique_ptr<CloudClient> makeClient(const std::string& url, bool allowInsecure = false) {
        auto c = std::make_unique<CloudClient>(http, url, allowInsecure);
        c->setLineSink([this](const std::string& l) { lines.push_back(l); });
        return c;
    }
    CloudListener recorder() {
        return [this](const CloudEvent& e) { events.push_back(e); };
    }
    void initClient() { client->init("ak", "sk", recorder()); }

    // Polls until `n` events have arrived (or gives up).
    bool waitForEvents(std::size_t n) {
        return stallora::test::pollUntil(http, [&] { return events.size() >= n; });
    }
    bool waitIdle() {
        return stallora::test::pollUntil(http, [&] { return http.pending() == 0; });
    }
    bool hasLine(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace stallora::cloud::test
