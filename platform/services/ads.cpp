#include "platform/services/ads.h"

#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::platform::services {

namespace {
constexpr std::size_t kAppIdLength = 15;
constexpr const char* kLayerName = "ads";
constexpr Color kBannerFill{30, 42, 68, 235};
constexpr Color kBannerEdge{255, 211, 107, 255};

// Ads lie above the scenes and any earlier overlay (the test banner), below the alerts.
Group& adLayer(Runtime& rt) {
    Group& stage = rt.stage();
    for (const auto& child : stage.children())
        if (child->name == kLayerName) return static_cast<Group&>(*child);
    auto& layer = stage.emplace<Group>();
    layer.name = kLayerName;
    if (Node* alerts = stage.find("alerts"); alerts && alerts->parent() == &stage) alerts->toFront();
    return layer;
}
}  // namespace

void Ads::init(const std::string& network, const std::string& appId, AdListener listener) {
    initialised_ = true;
    network_ = network;
    appId_ = appId;
    listener_ = std::move(listener);
}

void Ads::report(AdEvent event) {
    // Delivered from the loop, as the network's answer would be.
    runtime().timers.start(0, [listener = listener_, event](const TimerEvent&) {
        if (listener) listener(event);
    }, 1, kNoOwner);
}

void Ads::show(const std::string& kind, double x, double y) {
    if (!initialised_) {
        consoleLine("ads: show before init");
        return;
    }
    if (kind != "banner") {
        report({true, "unknown ad kind " + kind});
        return;
    }
    if (failLoads_ || appId_.size() != kAppIdLength) {
        report({true, failLoads_ ? "no fill" : "invalid application id"});
        return;
    }
    hide();
    Runtime& rt = runtime();
    auto banner = newGroup(adLayer(rt));
    banner->id = "adBanner";
    auto face = newRect(*banner, kBannerWidth, kBannerHeight, kBannerFill);
    face->strokeColor = kBannerEdge;
    face->strokeWidth = 1;
    // Ads take their own taps: nothing behind the banner hears them.
    face->tapListener = [](const TapEvent&) { return true; };
    face->touchListener = [](const TouchEvent&) { return true; };
    newText(*banner, network_ + " banner", {.font = "Helvetica", .size = 14, .color = kBannerEdge,
                                            .align = TextAlign::Center});
    // Screen units from the top-left corner to stage units from the centre.
    const ContentArea& screen = rt.content();
    banner->x = x - screen.width / 2 + kBannerWidth / 2;
    banner->y = y - screen.height / 2 + kBannerHeight / 2;
    banner_ = banner;
}

void Ads::hide() { remove(Handle<Node>(banner_)); }

std::optional<Bounds> Ads::bannerBounds() const {
    if (!banner_) return std::nullopt;
    return banner_->contentBounds();
}

Ads& ads() {
    static Ads network;
    return network;
}

}  // namespace stallora::platform::services
