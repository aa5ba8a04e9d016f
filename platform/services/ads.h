// The ad network's stand-in: initialised with a network name and an application id, it shows a
// banner placeholder at a screen position and hides it. An application id that the network
// would refuse (not 15 characters), or a scripted failure, makes every load fail instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display/geometry.h"
#include "platform/display/handle.h"
#include "platform/display/node.h"

namespace stallora::platform::services {

struct AdEvent {
    bool isError = false;
    std::string response;  // why loading failed
};
using AdListener = std::function<void(const AdEvent&)>;

class Ads {
public:
    static constexpr double kBannerWidth = 320, kBannerHeight = 50;

    void init(const std::string& network, const std::string& appId, AdListener listener);
    bool initialised() const { return initialised_; }

    // Shows an ad of the kind ("banner") with its top-left corner at (x, y) in screen units from
    // the visible screen's top-left corner. A failed load is reported to the listener on the next
    // frame and shows nothing.
    void show(const std::string& kind, double x, double y);
    void hide();
    bool showing() const { return banner_.valid(); }
    // Where the banner lies on the stage (stage units), while one shows.
    std::optional<Bounds> bannerBounds() const;

    // Scripted form: the next loads fail (tests of "Error Loading Ad").
    void setFailLoads(bool fail) { failLoads_ = fail; }
    // Back to never initialised, nothing shown (a test's fresh start).
    void reset() {
        hide();
        *this = Ads();
    }

private:
    void report(AdEvent event);

    bool initialised_ = false;
    bool failLoads_ = false;
    std::string network_, appId_;
    AdListener listener_;
    Handle<Group> banner_;
};

// The ad network of the run.
Ads& ads();

}  // namespace stallora::platform::services
