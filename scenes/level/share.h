// The share to Facebook: log in, log out and in again with "publish_actions", post the feed
// story, log out and tell the player. Any other outcome of a login ends it silently.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/facebook.h"
#include "scenes/level/results_texts.h"

namespace stallora::level {

struct ShareSetup {
    std::string appId;
    FeedStory story;
    // Whether the screen that started it is still there (a restart or exit ends the share).
    std::function<bool()> stillShown;
    // The last step: the alert "You score has been shared".
    std::function<void()> shared;
};

// Starts one share sequence; every press starts a new one.
void shareScore(ShareSetup setup, platform::services::Facebook& client = platform::services::facebook());

}  // namespace stallora::level
