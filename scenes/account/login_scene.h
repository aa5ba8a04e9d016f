// The scene "login": the loading picture over the backdrop while the start-up login runs
// (LoginFlow), then, 1000 ms after the flow's one exit request, "setup" or "loadmainmenu".
// The player cannot touch it; only the Facebook sign-in, which the platform shows, is there.
#pragma once

#include <memory>
#include <string>

#include "platform/scene_manager.h"
#include "platform/timers.h"
#include "scenes/account/account_services.h"
#include "scenes/account/login_flow.h"

namespace stallora::account {

class LoginScene : public platform::Scene {
public:
    static constexpr platform::Millis kExitDelay = 1000;

    explicit LoginScene(AccountServices services = {}) : services_(std::move(services)) {}
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    LoginFlow* flow() const { return flow_.get(); }

private:
    void startExit();
    void leaveNow();

    AccountServices services_;
    game::Record settings_, store_;
    std::string lang_;
    std::shared_ptr<LoginFlow> flow_;
    platform::TimerId exitTimer_ = platform::kNoTimer;
    platform::OwnerId owner_ = platform::kNoOwner;
    platform::Handle<platform::Group> view_;
};

inline constexpr const char* kLoginScene = "login";

}  // namespace stallora::account
